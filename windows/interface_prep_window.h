// The preparation window "高级设置" of the database mode: its construction makes sure that
// the local copies of TSMSSEND, TBUSINFLAG and TDICTIONARY exist on the platform database
// and are usable (checking them, creating a missing one under a free name and filling the
// business and dictionary copies from the direct-sales database); shown, it lets an
// operator check the tables again and re-import.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/config/data_set_type.h"
#include "ui/base_window.h"
#include "velto/host_context.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QWidget;

namespace db {
class Connection;
class Query;
}  // namespace db

namespace ui {
class TSeSkinEdit;
}

namespace windows {

struct LocalTableSpec;

// What a check finds of a local table.
enum LocalTableState : int32_t { TableMissing = 0, TableEmpty = 1, TableFilled = 2 };

// Who builds the window: the initialisation creates a missing table under a free name and
// takes the names over; the operator's window creates one only under the name the
// configuration gives it, since nothing would record a name it chose.
enum class PreparationFor { Initialisation, Operator };

class TAdvanceSetForm : public ui::BaseWindow {
    Q_OBJECT
public:
    // Copies the record and prepares the three tables; Ok tells the result and DataSet holds
    // the names found or chosen. A preparation that fails (also when a copy cannot be
    // filled) drops the tables it created. host must hold the open platform connection.
    // Errors outside the guarded steps (reading SegmentDBPwd, an error the copy lets out)
    // raise std::exception.
    TAdvanceSetForm(THostContext* host, const TDataSetType* record,
                    PreparationFor purpose = PreparationFor::Initialisation);
    ~TAdvanceSetForm() override;

    // A check of one local table by name; a tsms_synonym row of the database mode names
    // the table instead, and its name is then written into DataSet.
    int32_t ProbeSendTable(const std::string& name);
    int32_t ProbeBusinTable(const std::string& name);
    int32_t ProbeDictTable(const std::string& name);

    bool PrepareSendTable();
    bool PrepareBusinTable();
    bool PrepareDictTable();

    // Whether the platform connection works, after reconnecting it when it was lost.
    bool TestKfConnection();

    // Creates the local table of the kind (1 business, 2 interface, 3 dictionary) under the
    // name that the record's field of the kind holds, with its unique index; true when the
    // table was created (Failure says why not). Never raises.
    bool CreateLocalTable(THostContext* host, TDataSetType* record, int32_t kind);

    // Drops the tables this construction created (for a caller that cannot keep them).
    void DropCreatedTables();

    // Handlers of the buttons.
    void btn2Click();
    void btn10Click();
    void btn5Click();
    void btn9Click();
    void btn1Click();

    THostContext* const Host;
    const std::unique_ptr<db::Connection> DsConn;
    db::Connection* const CsConn;
    const std::unique_ptr<db::Query> qryCs;
    const std::unique_ptr<TDataSetType> DataSet;
    bool Ok = false;
    // Why the preparation failed; empty while it has not.
    std::string Failure;

    // The controls, under the names the window's code and its tests use.
    QTabWidget* const pagedate;
    QWidget* const pagesend;
    QWidget* const pagebusin;
    QWidget* const pagedict;
    ui::TSeSkinEdit* const edtSendTab;
    ui::TSeSkinEdit* const edtSmsSendTab;
    QPushButton* const btn2;
    ui::TSeSkinEdit* const edtBusinTab;
    ui::TSeSkinEdit* const edtSmsBusinTab;
    QPushButton* const btn5;
    ui::TSeSkinEdit* const edtDictTab;
    ui::TSeSkinEdit* const edtSmsDictTab;
    QPushButton* const btn10;
    QPushButton* const btn9;
    QPushButton* const btn1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int32_t Probe(const LocalTableSpec& table, std::string& name);
    bool Prepare(const LocalTableSpec& table);
    // Step of the preparation after a check: the result, or none when the table is missing.
    std::optional<bool> UseCheckedTable(const LocalTableSpec& table, std::string& name);
    bool CreateMissingTable(const LocalTableSpec& table, const std::string& checkedName);
    bool PreparationFailed(const LocalTableSpec& table, const std::exception& error);
    std::string FreeTableName(const LocalTableSpec& table, const std::string& checkedName);
    // True when the table has its rows (or takes none from this window).
    bool Fill(const LocalTableSpec& table, const std::string& localTable);
    void PrepareAll();
    void ImportFromButton(const char* sourceTable, const std::string& localTable, bool wholeDictionary);
    TServiceLog* Log() const;

    const PreparationFor purpose_;
    // The tables this construction created, dropped again when it fails.
    std::vector<std::string> created_;
};

// Builds the window for the operator (so the checks and fills run again), shows it modally
// centred on the screen and releases it. Errors of the construction reach the caller.
void ShowAdvanceSetForm(THostContext* host, const TDataSetType* record);

}  // namespace windows
