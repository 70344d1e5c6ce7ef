// The direct-sales configuration file DSDataSet.ini in the host program's folder. The
// connection string is split where "User ID=" begins: the head stays in DSDataSet.ini, the
// tail lives in help/DSDataSetS.ini, both scrambled. Files written with the whole string in
// the clear (a head with "Provider=" and "Data Source=") are still read; every save writes
// the split form.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/config/data_set_type.h"
#include "shared/config/ini_file.h"

class AtomicFileSet;
struct TServiceLog;

class TDataSetCfg {
public:
    // Loads the files; with ciphered, Data->Connstr holds the string scrambled, otherwise
    // in the clear. A failed load shows its box and keeps the record's construction values.
    // A scrambled head without its tail is reported in a box and to the log, and leaves
    // Connstr empty.
    explicit TDataSetCfg(bool ciphered, TServiceLog* log = nullptr);
    virtual ~TDataSetCfg() = default;

    // Writes Data to both files, or (showing a box) leaves both as they were and gives false.
    bool SaveConfig();
    // The same without the box: raises std::exception when the files cannot be written.
    void WriteConfig();

    std::unique_ptr<TDataSetType> Data;
    const bool Ciphered;
    std::unique_ptr<IniFile> Ini;

private:
    void LoadConfig();
    std::string ReadConnStrS() const;
    void WriteConnStrS(const std::string& storedTail, AtomicFileSet& files) const;
    void WriteMainFile(const std::string& storedHead, AtomicFileSet& files);

    TServiceLog* const log_;
    const std::string helpFile_;
    // The stored head that could not be read for want of its tail. Saves put it back as it
    // stands, and leave the tail's file alone, until a new connection string is set.
    std::optional<std::string> unreadHead_;
};
