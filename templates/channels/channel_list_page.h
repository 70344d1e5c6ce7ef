// The channel list of the page "发送通道及限定时间": "所有通道", the channels that each
// switched-on channel interface reports through its adapter, and the common channels of the
// platform database (read from tsms_pipedef and tum_msgpipe). Its ticks are the c_pipe field
// of the sub-template (tsms_taskds), which the save writes.
#pragma once

#include <QListWidget>
#include <QVBoxLayout>
#include <string>

#include "templates/controls/template_page.h"
#include "templates/model/velto_task.h"

namespace templates {

class ChannelListPage : public TemplatePage {
public:
    ChannelListPage(THostContext* host, FieldEdits& edits, PageTurner& turner, QObject* parent);

    QListWidget* lbSendPipe = nullptr;

    // The caption over the list, for the window's layout.
    QVBoxLayout* BuildColumn();
    void LoadPipes();
    void lbSendPipeClick();
    // Ticks the channels of a stored c_pipe: "所有通道" alone when it is empty.
    void ShowPipes(const std::string& pipes);
    void ClearTicks();
    // The ticked channels as c_pipe holds them: "interface,channel;" each, empty for all;
    // the channels of the stored text that the list does not offer follow, as stored.
    std::string SelectedPipes(const std::string& stored) const;
    // The save's c_pipe.
    void FillSubTask(TVeltoTask& task) const;

private:
    void AddPipe(int32_t interfaceNumber, int32_t pipeNumber, const std::string& name);
    void AddAdapterPipes(int32_t interfaceNumber, const std::string& channelText);
    void AttachPipeHandlers();
};

}  // namespace templates
