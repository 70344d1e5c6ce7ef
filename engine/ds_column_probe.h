// Which optional columns the direct-sales TSMSSEND has. The probe keeps one select
// fragment per optional column (one for the group of f_repaycapital): the column itself
// when present, a constant under the column's name when absent. Each fragment begins
// with ", " and ends with a blank. The copy of TSMSSEND rows reads them.
#pragma once

#include <string>

#include "db/connection.h"
#include "velto/host_context.h"

namespace engine {

// Empty until the first probe; a probe overwrites all of them. Written and read by the
// generation thread only.
struct DsSendFragments {
    std::string BankNo;               // c_bankno
    std::string DicBankName;          // vc_dicbankname
    std::string PaymentBankAcco;      // vc_paymentbankacco
    std::string DicPaymentBankName;   // vc_dicpaymentbankname
    std::string Nav;                  // en_nav
    std::string ConfirmDate;          // vc_confirmdate
    std::string ReservationCode;      // vc_reservationcode
    std::string RepayCapital;         // f_repaycapital and the four columns of its group
    std::string IdentityType;         // c_identitytype
    std::string IdentityNo;           // vc_identityno
    std::string HopeDate;             // VC_HOPEDATE
};

const DsSendFragments& DsSendColumnFragments();

// Asks the direct-sales database's col about each optional column of TSMSSEND and sets
// every fragment; a failed question gives the absent form and a log line, and a lost
// connection at the first one reconnects. Never raises.
void CheckDsSendColumns(THostContext* host, db::Connection& dsConnection);

}  // namespace engine
