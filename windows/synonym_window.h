// The direct-sales configuration window "直销配置": how each of the three direct-sales
// tables reaches the platform database, one tsms_synonym row each: through a synonym of
// the platform user, a table of the platform user, or a local table that the system fills
// from a separate direct-sales database (whose connection string the window edits and
// whose local tables it prepares). The rows are edited in memory and written to
// tsms_synonym, with the configuration file DSDataSet.ini, by the save.
#pragma once

#include <QChar>
#include <memory>
#include <string>

#include "db/query.h"
#include "shared/config/data_set_cfg.h"
#include "ui/base_window.h"
#include "velto/host_context.h"
#include "windows/synonym_rows.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTabWidget;

namespace ui {
class DataGrid;
class TFlatEdit;
}  // namespace ui

namespace windows {

class TAdvanceSetForm;

class TfrmSynonymCfg : public ui::BaseWindow {
    Q_OBJECT
public:
    // Loads the configuration file and the rows and chooses the mode. host must hold the
    // open platform connection; errors of reading SegmentDBPwd raise std::exception.
    TfrmSynonymCfg(QWidget* owner, THostContext* host);
    ~TfrmSynonymCfg() override;

    void LoadSynonymConfig();
    void AddSynonymColumn(const std::string& fieldName, const std::string& title, int width);
    void LoadDbSynonyms();
    // Kind "1": a synonym of the platform user by that name (letter case ignored); any
    // other kind: a table of the platform user. False, after a box, when the check fails.
    bool DbObjectExists(const std::string& name, const std::string& kind);
    void SetSynonymRow(const std::string& name, const std::string& typeText);
    // Puts the configuration file's local table names and the type "数据库" into the rows;
    // a row keeps its own name where the file has none.
    void FillDatabaseRows();

    // The row-leave and row-arrive steps of cdsSynonym.
    void cdsSynonymBeforeScroll();
    void cdsSynonymAfterScroll();
    // The details of the synonym that cbbSynonymName names; runs on every change of its text.
    void cbbSynonymNameClick();
    void rbSynonymClick();
    void rbTableClick();
    void rbcreateClick();
    void btnSetSynonymClick();
    void btnCloseClick();
    void btnconnClick();
    void btnDbsetInitClick();
    void btnDbsetAdvanceClick();
    void cbbSynonymNameKeyPress(QChar& key);
    void edtTableChange();
    void edtTableKeyPress(QChar& key);

    THostContext* const Host;
    std::unique_ptr<TDataSetCfg> Cfg;
    bool Loading = false;
    // The rows the grid shows.
    SynonymRows cdsSynonym;

    // The controls, under the names the window's code and its tests use.
    ui::DataGrid* const gridSynonym;
    QRadioButton* const rbSynonym;
    QRadioButton* const rbTable;
    QRadioButton* const rbcreate;
    QTabWidget* const pcSynonym;
    QWidget* const tsSynonym;
    QWidget* const tsTable;
    QWidget* const pagecreate;
    QComboBox* const cbbSynonymName;
    QLineEdit* const cbbTableName;
    QLineEdit* const cbbTableOwner;
    QLineEdit* const cbbDblink;
    ui::TFlatEdit* const edtTable;
    QLabel* const lblconn;
    QLineEdit* const edtconn;
    QPushButton* const btnconn;
    QGroupBox* const GroupBox1;
    QPushButton* const btnDbsetInit;
    QPushButton* const btnDbsetAdvance;
    QPushButton* const btnSetSynonym;
    QPushButton* const btnClose;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Connection& HostConnection() const;
    std::string SegmentDbPwd() const;
    // Connstr as edtconn shows it.
    std::string ConnectionText() const;
    void ShowConnectionText();
    bool ConnectionStringMissing() const;
    // Shows the mode's page alone.
    void ShowPage(QWidget* page);
    // Brings the grid in line with the rows and their current row.
    void ShowRows();
    // The current row's name into the editor of the chosen mode.
    void LoadEditor();
    void ModeChosenOnRow();
    void LogToFile(const std::string& text) const;
    // The local table names of a successful preparation into Cfg and its file; false, with
    // the names as they were and the preparation's new tables dropped, when the file
    // cannot be written.
    bool TakePreparedNames(TAdvanceSetForm& preparation);

    db::Query qrySynonym;
    bool showingRows_ = false;
    // What the current row brought into the editor, and whether the operator has chosen a
    // mode since: a row left with neither changed is not written.
    std::string arrivedName_;
    bool modeChosenOnRow_ = false;
};

// Passes the package gate, then shows the window modally over the application window and
// frees it. Raises nothing.
void ShowSynonymFrm(void* applicationHandle, THostContext* host);

}  // namespace windows
