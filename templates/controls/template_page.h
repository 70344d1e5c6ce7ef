// A page of the template window: a part of it with its own controls and handlers, working
// on the host's platform database. The window puts the selected record into every page
// while the shared record of edits is showing; a change of a watched control after that is
// the operator's edit of the fields it feeds. Asked for its values, a page gives those of
// the edited fields and leaves every other one as loaded (FieldEdits::Take).
#pragma once

#include <QObject>

#include "templates/controls/field_edits.h"
#include "templates/controls/page_turner.h"
#include "velto/host_context.h"

namespace templates {

class TemplatePage : public QObject {
protected:
    TemplatePage(THostContext* host, FieldEdits& edits, PageTurner& turner, QObject* parent)
        : QObject(parent), Host(host), Edits(edits), Turner(turner) {}

    TServiceLog* Log() const { return Host ? Host->ServiceLog : nullptr; }

    THostContext* Host;
    FieldEdits& Edits;
    PageTurner& Turner;
};

}  // namespace templates
