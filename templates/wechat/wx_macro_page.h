// The WeChat part of a sub-template: the page "微信" (template ID, link, border colour), the
// page "微信模板" with the template content and the macro list taken from it, the submenu
// that inserts a macro's start and end markers into the generated content, the colouring of
// that content, and the checks the WeChat part passes before a save. The macro list is read
// from and written to TWX_SMSTASKDS_MACRO; the fields are c_wxtaskid, c_wxurl, c_wxtopcolor
// and c_wxcontent of tsms_taskds.
#pragma once

#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "templates/content/content_colouring.h"
#include "templates/content/content_page.h"
#include "templates/controls/template_page.h"
#include "templates/model/client_data_set.h"
#include "templates/model/data_source.h"
#include "templates/model/velto_task.h"
#include "templates/save_statement.h"
#include "templates/wechat/wx_macro_text.h"
#include "ui/data_grid.h"
#include "ui/edit_controls.h"

class QStyleOptionViewItem;

namespace templates {

class WxMacroPage : public TemplatePage {
public:
    // The generated content is the content page's; the submenu asks the template tree for
    // the selected node.
    WxMacroPage(THostContext* host, FieldEdits& edits, PageTurner& turner, QWidget* window, ContentPage& content,
                QTreeWidget* templateTree);

    // The page "微信".
    QWidget* tsWx = nullptr;
    ui::TFlatEdit* edtWxtaskid = nullptr;
    ui::TFlatEdit* edtWxurl = nullptr;
    ui::TFlatEdit* edtWxtopcolor = nullptr;
    QPushButton* btnWxtopcolor = nullptr;
    // The page "微信模板".
    QWidget* tsWxMarco = nullptr;
    QPushButton* btnGetWXMarco = nullptr;
    ui::TRichEdit* edtWxMarco = nullptr;
    QPushButton* btnMarcoColor = nullptr;
    ui::DataGrid* gridWxMacro = nullptr;

    TClientDataSet cdsWxMacro;
    std::unique_ptr<TDataSource> dsWxMacro;

    void AttachWxHandlers();
    void InitWxMacroList();
    int AddWxMacroColumn(const std::string& fieldName, const char* caption, int width, bool checkboxes,
                         bool readOnly);
    void LoadWxMacros(const TVeltoTask* task);
    // The statements that replace the sub-template's rows by the list; an empty list leaves
    // them as they are.
    SaveStatements WxMacroStatements(int32_t smsid);
    void btnGetWXMarcoClick();
    void tbsbmntmInsertWXMacroClick();
    void InsertWxMacroItemClick(QAction* item);
    void redtTaskContentWXChange();
    void MarkWxTag(ContentColours& colours, const QString& text, const QString& marker);
    void btnWxtopcolorClick();
    void btnMarcoColorClick();
    void gridWxMacroDrawColumnCell(QStyleOptionViewItem& cell);
    bool CheckWxTask();
    // The macro texts of the list, in list order.
    MacroList WxMacroTexts() const;
    // The save's c_wxtaskid, c_wxurl, c_wxtopcolor and c_wxcontent.
    void FillSubTask(TVeltoTask& task) const;

private:
    QWidget* BuildWxPage();
    QWidget* BuildWxMacroPage();
    bool RefuseWxTask(const std::string& reason, QWidget* place, QWidget* focus);

    QWidget* window_;
    ContentPage& content_;
    QTreeWidget* templateTree_;
};

}  // namespace templates
