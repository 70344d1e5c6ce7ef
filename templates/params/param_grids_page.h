// The parameter grids of the lower pages: "控制参数" of a sub-template (its rows and the
// general ones of TSMS_TASKPARAMDS, edited in the editor frame below the grid or, for a
// multi-choice row, in the check list beside it) and "控制参数" of the master template (its
// data formats in tsms_task_datafmt). The save writes the rows' values back to those tables.
#pragma once

#include <QFrame>
#include <QListWidget>
#include <memory>
#include <string>

#include "db/query.h"
#include "templates/controls/template_page.h"
#include "templates/model/client_data_set.h"
#include "templates/model/data_source.h"
#include "templates/save_statement.h"
#include "ui/data_grid.h"

class QStyleOptionViewItem;
class TaskTreeNode;
class TfrmTaskParamEditBase;

namespace templates {

class ParamGridsPage : public TemplatePage {
public:
    // The rows are read through the window's shared query.
    ParamGridsPage(THostContext* host, FieldEdits& edits, PageTurner& turner, std::unique_ptr<db::Query>& sharedQuery);
    ~ParamGridsPage() override;

    // The sub-template's page.
    QWidget* tsParameter = nullptr;
    ui::DataGrid* gridParam = nullptr;
    QWidget* pnlParamParent = nullptr;
    QFrame* spliter = nullptr;
    QWidget* pnlRight = nullptr;
    QListWidget* chklstList = nullptr;
    // The master template's page.
    QWidget* tsTaskParameter = nullptr;
    ui::DataGrid* gridDSTaskParameter = nullptr;
    QWidget* pnlParameterParent = nullptr;

    TClientDataSet cdsParam;
    TClientDataSet cdsDSTaskParameter;
    std::unique_ptr<TDataSource> ds;
    std::unique_ptr<TDataSource> dsDSTaskParameter;
    // The editor frame now shown, shared by both grids.
    TfrmTaskParamEditBase* CurParamEditor = nullptr;
    bool InAfterScroll = false;
    // The cdsParam row chklstList was filled for; -1 for none.
    int chklstListRecord = -1;
    // Whether the operator changed the ticks of chklstList since it was filled.
    FieldEdits CheckListEdits;

    void InitParamColumns();
    // The editor frames of both panels.
    void CreateEditors();
    void LoadTaskParams(const TaskTreeNode& node);
    void ShowParamPanel(const std::string& type);
    void cdsParamAfterScroll();
    bool cdsParamBeforeScroll();
    void cdsDSTaskParameterAfterScroll();
    bool cdsDSTaskParameterBeforeScroll();
    void chklstListClickCheck();
    void gridParamDrawColumnCell(QStyleOptionViewItem& cell);
    // The save's updates of the rows of each grid.
    SaveStatements SubParamStatements();
    SaveStatements MasterParamStatements();
    // A grid's row in view, with the focus in its editor.
    void ShowParamRow(TClientDataSet& rows, QWidget* page, int row);

private:
    // A parameter grid's rows as its save writes them back.
    struct ParamRows {
        TClientDataSet& dataSet;
        QWidget* page;
        const char* sql;
        const char* table;
        const char* valueColumn;
        const char* ownerColumn;
        const char* captionColumn;
        const char* errorHead;
    };
    SaveStatements ParamStatements(const ParamRows& rows);
    QWidget* BuildParameterPage();
    QWidget* BuildTaskParameterPage();
    // Loads rows into a dataset (a failure is logged and shown), shows the editor of a panel
    // for a row, fills the check list of a multi-choice row, and whether the editor shown
    // was filled for that row of the panel's grid.
    void LoadParamRows(TClientDataSet& rows, const std::string& sql, const std::string& failureText);
    void ShowCurrentParamEditor(QWidget* panel, int32_t serial, const std::string& type, const std::string& name,
                                const std::string& value, const std::string& valueList);
    void FillCheckList(const std::string& value, const std::string& valueList);
    bool EditorShowsRow(QWidget* panel, int32_t serial) const;

    std::unique_ptr<db::Query>& qryShared;
};

}  // namespace templates
