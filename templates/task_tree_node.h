// A node of the template tree: it owns its record, a master template or a sub-template
// (or category), and remembers the image indices it shows.
#pragma once

#include <QTreeWidgetItem>
#include <memory>
#include <variant>

#include "templates/model/sms_task.h"
#include "templates/model/velto_task.h"

class ImageList;

class TaskTreeNode : public QTreeWidgetItem {
public:
    TaskTreeNode(std::unique_ptr<TSmsTask> record, const QString& text);
    TaskTreeNode(std::unique_ptr<TVeltoTask> record, const QString& text);

    // The node's record of that kind, or null.
    TSmsTask* SmsTask() const;
    TVeltoTask* VeltoTask() const;

    int ImageIndex() const { return imageIndex_; }
    int SelectedIndex() const { return selectedIndex_; }
    void SetImages(const ImageList& images, int imageIndex, int selectedIndex);

    static TaskTreeNode* Of(QTreeWidgetItem* item) { return dynamic_cast<TaskTreeNode*>(item); }

private:
    std::variant<std::unique_ptr<TSmsTask>, std::unique_ptr<TVeltoTask>> record_;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
};
