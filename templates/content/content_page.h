// The message content of the page "模板属性": the macro tree of the selected sub-template
// (its own and the general macros of tsms_taskmacrods), the menu that inserts a macro, and
// the two content editors, the SMS content and the generated WeChat content. The SMS editor
// counts, colours the known macros and writes the operator's edits into the record its macro
// node stands for. The save writes the format macros back to tsms_taskmacrods and the
// contents to tsms_taskds (c_content, c_wxsmscontent).
#pragma once

#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <string>

#include "templates/controls/image_list.h"
#include "templates/controls/template_page.h"
#include "templates/model/ds_macro.h"
#include "templates/model/velto_task.h"
#include "templates/save_statement.h"
#include "ui/edit_controls.h"
#include "ui/splitter_cv.h"

class MacroTreeNode;

namespace templates {

class ContentPage : public TemplatePage {
public:
    // The menus belong to the window; menu items show the window's images.
    ContentPage(THostContext* host, FieldEdits& edits, PageTurner& turner, QWidget* window,
                const ImageList& menuImages);
    ~ContentPage() override;

    QWidget* pnlTaskLft = nullptr;
    QTreeWidget* tvmacro = nullptr;
    TSplitter_CV* Splitter_CV2 = nullptr;
    QTabWidget* pgcContent = nullptr;
    QWidget* tsContent_dx = nullptr;
    QWidget* tsContent_wx = nullptr;
    ui::TRichEdit* redtTaskContent = nullptr;
    ui::TRichEdit* redtTaskContentWX = nullptr;
    QToolBar* tbWxContent = nullptr;
    QMenu* tbsbmntmInsertWXMacro = nullptr;
    QMenu* pmMacro = nullptr;
    ImageList imagelsttask{23, 3};

    TDsMacro Macros;
    // The text each content editor's change handler processed last.
    std::string LastContentText;
    std::string LastContentTextWX;
    // While set, the SMS editor's changes are shown, not written back into the records.
    bool Loading = false;

    // The macro tree beside the content editors, for the window's layout.
    QHBoxLayout* BuildRow();
    void AttachContentHandlers();
    void LoadMacroTree(TVeltoTask* task);
    void tvmacroChange(QTreeWidgetItem* node);
    void redtTaskContentChange();
    void InsertMacro(QAction* item);
    // Puts a record's text into a content editor, whose change handler then counts and colours it.
    void SetContentText(ui::TRichEdit* edit, const std::string& text);
    void ShowContentCount(QWidget* page, const char* caption, const std::string& text);
    // A category shows no content and no macros.
    void ClearContent();
    // The SMS editor in view showing the text of a macro tree node.
    void ShowMacroNodeText(QTreeWidgetItem* node);
    // The save's updates of the format macros, and its c_content and c_wxsmscontent.
    SaveStatements FormatMacroStatements();
    void FillSubTask(TVeltoTask& task) const;

private:
    void ReportMacroTreeError(const std::string& boxText, const std::string& logText);
    void SetFormatMacroContent(const TDsMacroItem& edited, const std::string& content);
    void SetMacroNodeImages(MacroTreeNode* node);
    QAction* AddMacroMenuItem(const TDsMacroItem& item);

    QWidget* window_;
    const ImageList& menuImages_;
};

}  // namespace templates
