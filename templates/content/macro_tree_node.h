// A node of the macro tree: the root stands for the sub-template, with a copy of its record
// that takes the operator's content edits while it is shown (the template tree's record
// stays as stored until a save stores them); every other node stands for a macro. First-level macros are the window's
// Macros items; deeper nodes own an item made for them.
#pragma once

#include <QTreeWidgetItem>
#include <memory>

#include "templates/model/ds_macro.h"

class ImageList;
class TVeltoTask;

class MacroTreeNode : public QTreeWidgetItem {
public:
    MacroTreeNode(std::unique_ptr<TVeltoTask> shown, const QString& text);
    ~MacroTreeNode() override;
    MacroTreeNode(TDsMacroItem* shared, const QString& text);
    MacroTreeNode(std::unique_ptr<TDsMacroItem> own, const QString& text);

    // The root's copy of the sub-template record; null for a macro node.
    TVeltoTask* VeltoTask() const { return task_.get(); }
    // The macro of a macro node; null for the root.
    TDsMacroItem* MacroItem() const { return item_; }
    bool IsFormatMacro() const { return item_ && item_->c_type == "2"; }

    int ImageIndex() const { return imageIndex_; }
    int SelectedIndex() const { return selectedIndex_; }
    void SetImages(const ImageList& images, int imageIndex, int selectedIndex);

    static MacroTreeNode* Of(QTreeWidgetItem* item) { return dynamic_cast<MacroTreeNode*>(item); }

private:
    std::unique_ptr<TVeltoTask> task_;
    TDsMacroItem* item_ = nullptr;
    std::unique_ptr<TDsMacroItem> own_;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
};
