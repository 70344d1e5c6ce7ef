#include "task_tree_node.h"

#include "templates/controls/image_list.h"

TaskTreeNode::TaskTreeNode(std::unique_ptr<TSmsTask> record, const QString& text) : record_(std::move(record)) {
    setText(0, text);
}

TaskTreeNode::TaskTreeNode(std::unique_ptr<TVeltoTask> record, const QString& text) : record_(std::move(record)) {
    setText(0, text);
}

TSmsTask* TaskTreeNode::SmsTask() const {
    const auto* master = std::get_if<std::unique_ptr<TSmsTask>>(&record_);
    return master ? master->get() : nullptr;
}

TVeltoTask* TaskTreeNode::VeltoTask() const {
    const auto* task = std::get_if<std::unique_ptr<TVeltoTask>>(&record_);
    return task ? task->get() : nullptr;
}

void TaskTreeNode::SetImages(const ImageList& images, int imageIndex, int selectedIndex) {
    imageIndex_ = imageIndex;
    selectedIndex_ = selectedIndex;
    setIcon(0, images.NodeIcon(imageIndex, selectedIndex));
}
