/*
 * Asks the direct-sales database which optional columns its TSMSSEND table has, and keeps for each
 * a piece of select list that fits the answer. A table of probes drives it: each question counts
 * matching rows in the catalogue, and the count picks the text for a present or an absent column.
 * CheckDsSendColumns() asks everything anew, while RetryDsSendColumns() asks only what is still
 * unknown and stops at its first failure. The answers are one set for the whole process, whichever
 * connection was asked.
 */
#include "engine/ds_column_probe.h"

#include <exception>
#include <vector>

#include "db/query.h"
#include "shared/connection/db_error_type.h"
#include "shared/connection/reconnect.h"
#include "shared/log/service_log.h"

namespace engine {

namespace {

// An empty fragment means the question has not been answered; both possible answers are non-empty
// texts, so the two cannot be confused.
DsSendFragments fragments;

constexpr char kLostLine[] = "直销短信处理线程同直销数据库连接断开：";

struct Column {
    const char* name;   // as the statement spells it
    std::string DsSendFragments::*fragment;
    const char* present;
    const char* absent;
};

// One probe: probes 1 and 2 ask in the older statement form, the rest in the newer; probe
// 3 asks twice, one question per column.
struct Probe {
    bool olderForm;
    std::vector<Column> columns;
    const char* errorLine;
};

// An absent column is replaced by a constant under the same name, so a statement built with the
// fragment yields the same column names either way. One question can stand for several columns:
// f_repaycapital decides for five.
const std::vector<Probe>& Probes() {
    using F = DsSendFragments;
    static const std::vector<Probe> probes = {
        {true, {{"C_BANKNO", &F::BankNo, ", c_bankno ", ", '' as c_bankno "}},
         "直销短信处理线程获取直销接口是否支持银行编号出错："},
        {true, {{"VC_DICBANKNAME", &F::DicBankName, ", vc_dicbankname ", ", '' as vc_dicbankname "}},
         "直销短信处理线程获取直销接口是否支持银行别名出错："},
        {false,
         {{"vc_paymentbankacco", &F::PaymentBankAcco, ", vc_paymentbankacco ", ", '' as vc_paymentbankacco "},
          {"vc_dicpaymentbankname", &F::DicPaymentBankName, ", vc_dicpaymentbankname ",
           ", '' as vc_dicpaymentbankname "}},
         "直销短信处理线程获取直销接口是否支持银行别名出错："},
        {false, {{"en_nav", &F::Nav, ", en_nav ", ", '' as en_nav "}},
         "直销短信处理线程获取直销接口是否支持基金净值出错："},
        {false, {{"vc_confirmdate", &F::ConfirmDate, ", vc_confirmdate ", ", '' as vc_confirmdate "}},
         "直销短信处理线程获取直销接口是否支持确认日期出错："},
        {false,
         {{"vc_reservationcode", &F::ReservationCode, ", vc_reservationcode ", ", '' as vc_reservationcode "}},
         "直销短信处理线程获取直销接口是否支持预约代码出错："},
        {false,
         {{"f_repaycapital", &F::RepayCapital,
           ", f_repaycapital, f_payrealbalance, c_systartdate, c_syenddate, f_interest ",
           ", '0.00' as f_repaycapital, '0.00' as f_payrealbalance, '' as c_systartdate, '' as c_syenddate, "
           "'0.00' as f_interest "}},
         "直销短信处理线程获取直销接口是否支持兑付本息出错："},
        {false, {{"c_identitytype", &F::IdentityType, ", c_identitytype ", ", '' as c_identitytype "}},
         "直销短信处理线程获取直销接口是否支持证件类型出错："},
        {false, {{"vc_identityno", &F::IdentityNo, ", vc_identityno ", ", '' as vc_identityno "}},
         "直销短信处理线程获取直销接口是否支持证件号码出错："},
        {false, {{"VC_HOPEDATE", &F::HopeDate, ", VC_HOPEDATE ", ", '' as VC_HOPEDATE "}},
         "直销短信处理线程获取直销接口是否支持预约日期出错："},
    };
    return probes;
}

// The older form turns only the catalogue's side to upper case, so its probes must spell the
// column in capitals, as C_BANKNO does; the newer form converts both sides, so en_nav matches as
// well.
std::string Statement(const Probe& probe, const std::string& column) {
    if (probe.olderForm)
        return "select count(1) \r\nfrom col \r\nwhere upper(cname) = '" + column +
               "' \r\n  and upper(tname) = 'TSMSSEND' \r\n";
    return "select count(1) as iCount \r\nfrom col \r\nwhere upper(cname) = upper('" + column +
           "') \r\n  and upper(tname) = upper('tsmssend')";
}

bool ReconnectDsDatabase(TServiceLog* log, db::Connection& dsConnection) {
    return velto::ReconnectWithLines(log, dsConnection, "直销数据库", true);
}

bool Known(const Probe& probe) {
    for (const Column& column : probe.columns)
        if ((fragments.*column.fragment).empty()) return false;
    return true;
}

enum class Run { Every, UnknownUntilAFailure };

// Goes through the probes in order and replaces each fragment as its answer arrives. A failure is
// logged and not passed on to the caller, who learns of it from DsSendColumnsKnown(). Without a
// host the log pointer is null.
void AskDsSendColumns(THostContext* host, db::Connection& dsConnection, Run run) {
    TServiceLog* log = host ? host->ServiceLog : nullptr;
    db::Query query(&dsConnection);
    bool firstProbe = true;
    for (const Probe& probe : Probes()) {
        // Skipping leaves firstProbe set, so it marks the first probe really asked, not the first
        // in the table.
        if (run == Run::UnknownUntilAFailure && Known(probe)) continue;
        size_t answered = 0;
        std::string statement;
        try {
            for (const Column& column : probe.columns) {
                query.Close();
                statement = Statement(probe, column.name);
                query.SetSQL(statement);
                query.Open();
                fragments.*column.fragment = query.Field(0).AsInteger() > 0 ? column.present : column.absent;
                // Counts the columns answered in this probe, so that a failure clears only the
                // rest: if the second question of probe 3 fails, the first keeps its new answer
                // and the second becomes unknown, even if an earlier run had answered it.
                ++answered;
            }
        } catch (const std::exception& e) {
            // Unknown, not absent: the question had no answer.
            for (size_t i = answered; i < probe.columns.size(); ++i) (fragments.*probe.columns[i].fragment).clear();
            if (TDBErrorType::IsConnectionLost(e.what())) {
                servicelog::LogAlert(log, kLostLine + std::string(e.what()));
                // Only the first probe asked reconnects, so a run makes at most one attempt here.
                // The failed question is not repeated in this run and stays unknown until a later
                // one.
                if (firstProbe) ReconnectDsDatabase(log, dsConnection);
            } else {
                servicelog::LogAlert(log, probe.errorLine + std::string(e.what()));
                servicelog::LogToFile(log, statement);
            }
            if (run == Run::UnknownUntilAFailure) break;
        }
        firstProbe = false;
    }
    query.Close();
    query.Detach();
}

}  // namespace

// The reference is to the shared set itself, so a caller that holds on to it sees the results of
// later runs.
const DsSendFragments& DsSendColumnFragments() { return fragments; }

bool DsSendColumnsKnown() {
    for (const Probe& probe : Probes())
        if (!Known(probe)) return false;
    return true;
}

void CheckDsSendColumns(THostContext* host, db::Connection& dsConnection) {
    AskDsSendColumns(host, dsConnection, Run::Every);
}

void RetryDsSendColumns(THostContext* host, db::Connection& dsConnection) {
    AskDsSendColumns(host, dsConnection, Run::UnknownUntilAFailure);
}

}  // namespace engine
