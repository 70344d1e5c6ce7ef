#include "direct_sales_demo_data.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "db/insert_sql.h"
#include "db/query.h"

namespace schema {

namespace {

struct Business {
    const char* request;
    const char* confirm;
    const char* requestName;
    const char* confirmName;
};

const std::vector<Business>& Businesses() {
    static const std::vector<Business> businesses = {
        {"001", "101", "开户申请", "开户确认"},         {"002", "102", "销户申请", "销户确认"},
        {"020", "120", "认购申请", "认购确认"},         {"022", "122", "申购申请", "申购确认"},
        {"024", "124", "赎回申请", "赎回确认"},         {"029", "129", "修改分红方式", "分红方式确认"},
        {"036", "136", "基金转换申请", "基金转换确认"}, {"039", "139", "定投申购申请", "定投申购确认"},
        {"052", "152", "撤单申请", "撤单确认"},         {"059", "159", "定投协议签订", "定投协议确认"},
    };
    return businesses;
}

struct DictionaryEntry {
    int key;
    const char* value;
    const char* caption;
};

const std::vector<DictionaryEntry>& DictionaryEntries() {
    static const std::vector<DictionaryEntry> entries = {
        {1003, "0", "身份证"},   {1003, "1", "护照"},     {1003, "2", "军官证"},   {1003, "3", "士兵证"},
        {1003, "4", "港澳居民来往内地通行证"},            {1003, "5", "户口本"},
        {1013, "1", "柜台"},     {1013, "2", "网上交易"}, {1013, "3", "电话委托"}, {1013, "4", "移动客户端"},
        {1001, "0", "女"},       {1001, "1", "男"},       {1006, "0", "红利再投资"}, {1006, "1", "现金红利"},
    };
    return entries;
}

struct Fund {
    const char* code;
    const char* name;
};

const std::vector<Fund>& Funds() {
    static const std::vector<Fund> funds = {
        {"160105", "稳健增长混合"}, {"160106", "行业优选股票"}, {"160108", "货币市场基金"},
        {"160110", "纯债债券A"},    {"160112", "沪深300指数"},  {"160115", "养老目标2035"},
    };
    return funds;
}

struct Bank {
    const char* name;
    const char* shortName;
    const char* number;
};

const std::vector<Bank>& Banks() {
    static const std::vector<Bank> banks = {
        {"中国工商银行", "工商银行", "002"}, {"中国农业银行", "农业银行", "003"},
        {"中国银行", "中国银行", "004"},     {"中国建设银行", "建设银行", "005"},
        {"交通银行", "交通银行", "006"},     {"招商银行", "招商银行", "007"},
    };
    return banks;
}

const std::vector<const char*> kSurnames = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴",
                                            "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
const std::vector<const char*> kGivenNames = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "洋", "艳",
                                              "勇", "军", "杰", "娟", "涛", "明", "超", "秀英", "桂英", "建华"};
const std::vector<const char*> kMobilePrefixes = {"138", "139", "136", "135", "158", "186", "189", "177"};

// The same records on every run: a small generator seeded by the serial number.
class Draw {
public:
    explicit Draw(int serial) : state_(uint64_t(serial) * 6364136223846793005ull + 1442695040888963407ull) {}

    uint64_t Next(uint64_t bound) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return (state_ >> 33) % bound;
    }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[Next(items.size())]; }
    std::string Digits(int count) {
        std::string digits;
        for (int i = 0; i < count; ++i) digits += char('0' + Next(10));
        return digits;
    }

private:
    uint64_t state_;
};

std::string Amount(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

std::string Nav(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return buffer;
}

std::string Date(int month, int day) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "2012%02d%02d", month, day);
    return buffer;
}

db::Params SendRow(int serial) {
    Draw draw(serial);
    const Business& business = draw.Pick(Businesses());
    const Fund& fund = draw.Pick(Funds());
    const Bank& bank = draw.Pick(Banks());
    const bool male = draw.Next(2) == 1;
    const std::string name = std::string(draw.Pick(kSurnames)) + draw.Pick(kGivenNames);
    const std::string mobile = std::string(draw.Pick(kMobilePrefixes)) + draw.Digits(8);
    const int month = 1 + int(draw.Next(12));
    const int day = 1 + int(draw.Next(28));
    const std::string requestDate = Date(month, day);
    const std::string confirmDate = Date(month, std::min(day + 1, 28));
    const double balance = double(1000 + draw.Next(500000)) + double(draw.Next(100)) / 100;
    const double nav = 1 + double(draw.Next(20000)) / 10000;
    const std::string content = "尊敬的" + name + (male ? "先生" : "女士") + "：您于" + requestDate + "提交的" +
                                fund.name + business.requestName + "已受理，金额" + Amount(balance) +
                                "元。【直销中心】";
    const std::string fundAccount = "9" + draw.Digits(11);
    const std::string bankAccount = "6222" + draw.Digits(15);
    return {
        {"N_SERIAL", serial},
        {"C_MOBILE", mobile},
        {"C_CONTENT", content},
        {"C_STATUS", "0"},
        {"C_SYSNAME", "CENTER"},
        {"C_TRUST", "1"},
        {"VC_FUNDACCO", fundAccount},
        {"VC_TRADEACCO", "ZX" + draw.Digits(10)},
        {"VC_REQUESTNO", requestDate + draw.Digits(12)},
        {"C_BUSINFLAG", business.request},
        {"C_CAPITALMODE", "1"},
        {"VC_FUNDCODE", fund.code},
        {"C_SHARETYPE", "A"},
        {"EN_BALANCE", balance},
        {"EN_SHARE", balance / nav},
        {"EN_DISCOUNT", draw.Next(2) ? 0.4 : 1.0},
        {"VC_NEWPWD", ""},
        {"VC_REQUESTDATE", requestDate},
        {"VC_REQUESTTIME", "1" + draw.Digits(5)},
        {"VC_NETNO", "0001"},
        {"VC_CENTERNO", "01"},
        {"VC_MACHINEDATE", requestDate + "093015"},
        {"VC_ERRORCODE", "0000"},
        {"VC_ERRORMSG", "成功"},
        {"C_STATE", "1"},
        {"C_EXCEEDFLAG", "0"},
        {"VC_OTHERFUNDCODE", ""},
        {"C_OTHERSHARETYPE", ""},
        {"C_DIVIDENDMETHOD", draw.Next(2) ? "0" : "1"},
        {"VC_BEGINDATE", requestDate},
        {"VC_FIXDAY", std::to_string(day)},
        {"VC_CYCLE", "1"},
        {"C_FUNCTIONNO", "01"},
        {"VC_MOBILENO", mobile},
        {"VC_EMAIL", "client" + std::to_string(serial) + "@example.com"},
        {"VC_BANKNAME", bank.name},
        {"VC_BANKACCO", bankAccount},
        {"VC_NAMEINBANK", name},
        {"VC_CONFIRMNO", confirmDate + draw.Digits(8)},
        {"C_CONFIRMFLAG", "1"},
        {"VC_ERRORCAUSE", ""},
        {"VC_ACCONAME", name},
        {"VC_PHONE", "021-" + draw.Digits(8)},
        {"C_CUSTTYPE", "1"},
        {"VC_ORIGINNO", ""},
        {"C_ORIGINFLAG", ""},
        {"C_CYCLEUNIT", "0"},
        {"VC_ENDDATE", "20151231"},
        {"EN_SCALBALANCE1", 0.0},
        {"EN_SCALBALANCE2", 0.0},
        {"EN_SCALBALANCE3", 0.0},
        {"C_SEX", male ? "1" : "0"},
        {"VC_SYSDATE", requestDate},
        {"VC_TIPIDVALIDATE", "20301231"},
        {"VC_DICBANKNAME", bank.shortName},
        {"C_BANKNO", bank.number},
        {"VC_PAYMENTBANKACCO", bankAccount},
        {"VC_DICPAYMENTBANKNAME", bank.shortName},
        {"EN_NAV", Nav(nav)},
        {"VC_CONFIRMDATE", confirmDate},
        {"VC_RESERVATIONCODE", "YY" + draw.Digits(10)},
        {"C_IDENTITYTYPE", "0"},
        {"VC_IDENTITYNO", "310101" + draw.Digits(12)},
        {"F_REPAYCAPITAL", 0.0},
        {"F_PAYREALBALANCE", 0.0},
        {"C_SYSTARTDATE", ""},
        {"C_SYENDDATE", ""},
        {"F_INTEREST", 0.0},
        {"VC_HOPEDATE", confirmDate},
    };
}

void InsertRow(db::Query& query, const db::Params& row) {
    for (const db::Param& param : row) query.SetParam(param.name, param.value);
    query.ExecSQL();
}

}  // namespace

void InsertDirectSalesDemoData(db::Connection& connection, int sendRows) {
    connection.Execute("begin");
    try {
        db::Query query(&connection);
        for (const Business& business : Businesses()) {
            const db::Params row = {{"C_FLAG", "1"},
                                    {"C_REQCODE", business.request},
                                    {"C_CFMCODE", business.confirm},
                                    {"C_INTERFACEREQCODE", business.request},
                                    {"C_INTERFACECFMCODE", business.confirm},
                                    {"VC_REQNAME", business.requestName},
                                    {"VC_CFMNAME", business.confirmName}};
            query.SetSQL(db::InsertValuesSql("TBUSINFLAG", row));
            InsertRow(query, row);
        }
        for (const DictionaryEntry& entry : DictionaryEntries()) {
            const db::Params row = {{"L_KEYNO", entry.key},
                                    {"C_KEYVALUE", entry.value},
                                    {"C_CAPTION", entry.caption},
                                    {"C_MODIFY", "0"},
                                    {"C_MEMO", ""}};
            query.SetSQL(db::InsertValuesSql("TDICTIONARY", row));
            InsertRow(query, row);
        }
        for (int serial = 1; serial <= sendRows; ++serial) {
            const db::Params row = SendRow(serial);
            query.SetSQL(db::InsertValuesSql("TSMSSEND", row));
            InsertRow(query, row);
        }
        connection.Execute("commit");
    } catch (...) {
        connection.Execute("rollback");
        throw;
    }
}

}  // namespace schema
