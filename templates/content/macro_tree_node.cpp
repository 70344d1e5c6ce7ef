/*
 * Builds tree nodes that hold either a record copy or a macro, borrowed or owned, with item_ as
 * the one access path to both kinds of macro.
 */
#include "macro_tree_node.h"

#include "templates/controls/image_list.h"
#include "templates/model/velto_task.h"

MacroTreeNode::MacroTreeNode(std::unique_ptr<TVeltoTask> shown, const QString& text) : task_(std::move(shown)) {
    setText(0, text);
}

// Defined here because unique_ptr needs the complete TVeltoTask to delete it, and the header only
// declares that class.
MacroTreeNode::~MacroTreeNode() = default;

MacroTreeNode::MacroTreeNode(TDsMacroItem* shared, const QString& text) : item_(shared) { setText(0, text); }

// item_ is declared before own_, so it takes the pointer before own is moved from.
MacroTreeNode::MacroTreeNode(std::unique_ptr<TDsMacroItem> own, const QString& text)
    : item_(own.get()), own_(std::move(own)) {
    setText(0, text);
}

void MacroTreeNode::SetImages(const ImageList& images, int imageIndex, int selectedIndex) {
    imageIndex_ = imageIndex;
    selectedIndex_ = selectedIndex;
    setIcon(0, images.NodeIcon(imageIndex, selectedIndex));
}
