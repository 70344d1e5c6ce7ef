// Which optional columns the direct-sales TSMSSEND has. The probe keeps one select
// fragment per optional column (one for the group of f_repaycapital): the column itself
// when present, a constant under the column's name when absent. Each fragment begins
// with ", " and ends with a blank. The copy of TSMSSEND rows reads them, and runs only
// when all of them are known: a constant in place of a column the source has would
// store the record without its data.
#pragma once

#include <string>

#include "db/connection.h"
#include "velto/host_context.h"

namespace engine {

// Empty while unknown: before the first probe, and after a probe that failed (as opposed
// to one that found the column absent). Written and read by the generation thread only.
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
// Every fragment is known: the copy of TSMSSEND rows may run.
bool DsSendColumnsKnown();

// Asks the direct-sales database's col about each optional column of TSMSSEND and sets
// every fragment; a failed question leaves its fragments unknown and writes its log line,
// and a lost connection at the first one reconnects. Never raises.
void CheckDsSendColumns(THostContext* host, db::Connection& dsConnection);

// Asks again only the questions whose fragments are unknown, in the same order, and stops
// at the first that fails (its line written, a lost connection reconnected): while the
// database stays away, each try costs one question. Never raises.
void RetryDsSendColumns(THostContext* host, db::Connection& dsConnection);

}  // namespace engine
