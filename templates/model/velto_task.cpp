#include "velto_task.h"

#include "record_fields.h"
#include "shared/text/text_trim.h"

using templates::IntegerField;
using templates::TextField;

std::unique_ptr<TVeltoTask> TVeltoTask::Category(std::string type, std::string typeName) {
    auto category = std::make_unique<TVeltoTask>();
    category->l_smsid = kCategory;
    category->c_type = std::move(type);
    category->c_typename = std::move(typeName);
    return category;
}

std::unique_ptr<TVeltoTask> TVeltoTask::FromRow(const db::DataSet& row) {
    auto t = std::make_unique<TVeltoTask>();
    t->l_smsid = IntegerField(row, "l_smsid");
    t->c_type = TextField(row, "c_type");
    t->c_typename = TextField(row, "c_typename");
    t->c_businflag = TextField(row, "c_businflag");
    t->c_status = TextField(row, "c_status");
    t->c_functionno = TextField(row, "c_functionno");
    t->c_taskname = TextField(row, "c_taskname");
    t->c_content = TextField(row, "c_content");
    t->c_isuse = TextField(row, "c_isuse");
    t->l_limmitdate = IntegerField(row, "l_limmitdate");
    t->l_limmittimes = IntegerField(row, "l_limmittimes");
    t->l_limmittimee = IntegerField(row, "l_limmittimee");
    t->c_mediatype = TextField(row, "c_mediatype");
    t->c_wxtaskid = TextField(row, "c_wxtaskid");
    t->c_wxtopcolor = TextField(row, "c_wxtopcolor");
    t->c_wxurl = TextField(row, "c_wxurl");
    t->c_wxcontent = TextField(row, "c_wxcontent");
    t->c_wxsmscontent = TextField(row, "c_wxsmscontent");
    t->c_sendmodel = IntegerField(row, "c_sendmodel");
    t->c_pipe = velto::TrimBlanksAndControls(TextField(row, "c_pipe"));
    t->l_smsidmain = IntegerField(row, "l_smsidmain");
    t->c_ismaster = TextField(row, "c_ismaster");
    t->c_checkwait = TextField(row, "c_checkwait");
    return t;
}
