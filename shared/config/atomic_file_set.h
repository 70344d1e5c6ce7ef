// Replacing several files as one: each new content is written to a temporary file beside
// its target first, and only when all are written are they renamed over the targets. When a
// rename fails, the targets already replaced get their old content back, so the files
// never mix two saves.
#pragma once

#include <string>
#include <vector>

class AtomicFileSet {
public:
    AtomicFileSet() = default;
    ~AtomicFileSet();  // removes what was staged and not committed
    AtomicFileSet(const AtomicFileSet&) = delete;
    AtomicFileSet& operator=(const AtomicFileSet&) = delete;

    // Writes the content to disk beside the target. A target that exists but may not be
    // written, or a folder that cannot take the temporary file, raises std::runtime_error.
    void Stage(const std::string& target, const std::string& content);
    // Renames the staged files over their targets in the order staged; raises
    // std::runtime_error after putting back what it had replaced.
    void Commit();

private:
    struct Staged {
        std::string target;
        std::string temporary;
    };
    std::vector<Staged> staged_;
};
