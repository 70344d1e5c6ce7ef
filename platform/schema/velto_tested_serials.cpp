#include "velto_tested_serials.h"

#include <algorithm>

#include "generated_tables.h"

namespace schema {

TestedSerials::TestedSerials(db::Connection& connection, std::string interfaceTable, int64_t settled,
                             bool copiedHere)
    : connection_(connection), interfaceTable_(std::move(interfaceTable)), settled_(settled), copiedHere_(copiedHere) {
    if (!copiedHere_) return;
    CreateMissingTable(connection, TestedTable());
    // Read before any record is tested: a record that comes in between is tested by this
    // call or found by the next one's digest.
    const db::Value highest = connection
                                  .Select("select max(N_SERIAL) from " + interfaceTable_ + " where N_SERIAL > :after",
                                          {{"after", settled}})
                                  .Row(0)[0];
    highest_ = highest.IsNull() ? settled : highest.AsInteger();
    now_ = Digest(settled, highest_);
    const db::Rows rows = connection.Select(
        std::string("select l_smsid, c_table, c_businflag, c_status, c_functionno, n_after, n_highest, n_count, n_sum, "
                    "n_squares from ") +
        kTestedTable);
    for (size_t i = 0; i < rows.Count(); ++i) {
        const std::vector<db::Value>& r = rows.Row(i);
        notes_[r[0].AsInteger()] = {r[1].AsString(),  r[2].AsString(),  r[3].AsString(),
                                    r[4].AsString(),  r[5].AsInteger(), r[6].AsInteger(),
                                    {r[7].AsInteger(), r[8].AsInteger(), r[9].AsInteger()}};
    }
}

TestedSerials::Note TestedSerials::NoteOf(const SubTemplate& t) const {
    return {interfaceTable_, t.businflag, t.status, t.functionno, settled_, highest_, now_};
}

db::SerialDigest TestedSerials::Digest(int64_t after, int64_t upto) {
    const std::string sql = "select " + db::SerialDigestColumns("N_SERIAL", ":after") + " from " + interfaceTable_ +
                            " where N_SERIAL > :after and N_SERIAL <= :upto";
    return db::SerialDigest::Of(connection_.Select(sql, {{"after", after}, {"upto", upto}}).Row(0));
}

std::optional<int64_t> TestedSerials::TestAbove(const SubTemplate& t) {
    if (!copiedHere_) return settled_;
    const auto found = notes_.find(t.smsid);
    if (found == notes_.end()) return settled_;
    const Note& note = found->second;
    const Note current = NoteOf(t);
    if (note == current) return std::nullopt;
    if (note.table != current.table || note.businflag != current.businflag || note.status != current.status ||
        note.functionno != current.functionno || note.after > settled_)
        return settled_;
    if (Digest(note.after, note.highest) != note.digest) return settled_;
    return std::max(note.highest, settled_);
}

void TestedSerials::NoteTested(const SubTemplate& t) {
    if (!copiedHere_) return;
    const Note current = NoteOf(t);
    const auto found = notes_.find(t.smsid);
    if (found != notes_.end() && found->second == current) return;
    if (found != notes_.end())
        connection_.Execute(std::string("delete from ") + kTestedTable + " where l_smsid = :smsid", {{"smsid", t.smsid}});
    connection_.Execute(std::string("insert into ") + kTestedTable +
                            " (l_smsid, c_table, c_businflag, c_status, c_functionno, n_after, n_count, n_sum, "
                            "n_highest, n_squares) values (:smsid, :table, :businflag, :status, :functionno, :after, "
                            ":count, :sum, :highest, :squares)",
                        {{"smsid", t.smsid},
                         {"table", interfaceTable_},
                         {"businflag", t.businflag},
                         {"status", t.status},
                         {"functionno", t.functionno},
                         {"after", settled_},
                         {"count", now_.count},
                         {"sum", now_.sum},
                         {"highest", highest_},
                         {"squares", now_.squares}});
    notes_[t.smsid] = current;
}

}  // namespace schema
