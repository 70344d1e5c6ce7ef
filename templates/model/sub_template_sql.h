// The select list of the sub-template statement, shared by the template tree and the
// copy that reads a new sub-template back. The engines have no DECODE: the same mapping
// as a CASE.
#pragma once

namespace templates {

inline constexpr char kSubTemplateSelect[] =
    "select t1.l_smsid, t1.c_type, t1.c_taskname, "
    "case t1.c_type when '1' then '申请类' when '2' then '确认类' when '3' then '其它' else '3' end as c_typename, "
    "t1.c_businflag, t1.c_status, t1.c_functionno, t1.c_content, t1.c_isuse, t1.l_limmitdate, t1.l_limmittimes, "
    "t1.l_limmittimee, t1.c_pipe, t1.c_mediatype, t1.c_wxtaskid, t1.c_wxtopcolor, t1.c_wxurl, t1.c_wxcontent, "
    "t1.c_wxsmscontent, nvl(t1.c_sendmodel,0) as c_sendmodel, l_smsidmain, c_ismaster, c_checkwait ";

}  // namespace templates
