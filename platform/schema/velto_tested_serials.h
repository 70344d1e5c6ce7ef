// Which interface records a generation call still has to test for a sub-template, so that
// a call with nothing new costs one digest of the interface serials and no test per
// record. After a call, each sub-template it ran is noted in tsms_dstested with the
// interface table and the conditions it was tested with, the settled serial of the call,
// the highest interface serial and the digest of the serials above the settled one up to
// it (db/serial_digest.h), all of which the sub-template has then tested. The next call
//  - tests none of its records when the settled serial, the highest serial and the digest
//    are the same;
//  - tests only those above the highest serial noted when the serials up to it are still
//    the ones noted (new records came above them);
//  - tests every record above the settled serial otherwise: a record that came late,
//    below the highest noted, changes the digest; so does a record that went away;
//  - tests every record above the settled serial for a sub-template not noted, or noted
//    with another interface table or other conditions.
// A record tested before has its status in tsms_dscreated or matched none of the
// conditions, so testing it again changes nothing; the note holds for whatever
// sub-template carries the number later, since only the conditions decide.
// The notes hold only for the local table that the engine's copy fills (database mode): the
// copy only adds rows, so a record's columns never change after its test. A table filled or
// reached otherwise may change a record in place or lose rows, so every call tests every
// record above the settled serial there, as without notes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "db/connection.h"
#include "db/serial_digest.h"
#include "velto_sub_templates.h"

namespace schema {

class TestedSerials {
public:
    // Reads the highest interface serial, the digest of those above `settled` up to it, and
    // the notes; reads and notes nothing unless `copiedHere`.
    TestedSerials(db::Connection& connection, std::string interfaceTable, int64_t settled, bool copiedHere);

    // The serial above which the sub-template's records are to be tested; none when none is.
    std::optional<int64_t> TestAbove(const SubTemplate& t);

    // Notes that the sub-template has tested every record of the digest read at the start.
    void NoteTested(const SubTemplate& t);

private:
    struct Note {
        std::string table, businflag, status, functionno;
        int64_t after = 0;
        int64_t highest = 0;
        db::SerialDigest digest;
        bool operator==(const Note&) const = default;
    };

    Note NoteOf(const SubTemplate& t) const;
    db::SerialDigest Digest(int64_t after, int64_t upto);

    db::Connection& connection_;
    std::string interfaceTable_;
    int64_t settled_;
    bool copiedHere_;
    int64_t highest_ = 0;
    db::SerialDigest now_;
    std::map<int64_t, Note> notes_;   // by l_smsid
};

}  // namespace schema
