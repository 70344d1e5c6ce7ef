// The direct-sales configuration file DSDataSet.ini in the host program's folder. The
// connection string is split where "User ID=" begins: the head stays in DSDataSet.ini, the
// tail lives in help/DSDataSetS.ini, both scrambled. Files written with the whole string in
// the clear are still read; every save writes the split form.
#pragma once

#include <memory>
#include <string>

#include "shared/data_set_type.h"
#include "shared/ini_file.h"

class AtomicFileSet;

class TDataSetCfg {
public:
    // Loads the files; with ciphered, Data->Connstr holds the string scrambled, otherwise
    // in the clear. A failed load shows its box and keeps the record's construction values.
    explicit TDataSetCfg(bool ciphered);
    virtual ~TDataSetCfg() = default;

    // Writes Data to both files, or (showing a box) leaves both as they were.
    void SaveConfig();

    std::unique_ptr<TDataSetType> Data;
    const bool Ciphered;
    std::unique_ptr<IniFile> Ini;

private:
    void LoadConfig();
    // Raises std::exception when the files cannot be written.
    void WriteConfig();
    std::string ReadConnStrS() const;
    void WriteConnStrS(const std::string& storedTail, AtomicFileSet& files) const;

    const std::string helpFile_;
};
