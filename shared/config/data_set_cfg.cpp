/*
 * Moves the settings record between memory and two INI files. Loading joins the stored head and
 * tail of the connection string and leaves it scrambled or clear, as Ciphered asks; saving
 * unscrambles it if need be, splits it, scrambles each half and commits both files together. A
 * head loaded without its tail is kept in unreadHead_, which changes what later saves write.
 */
#include "shared/config/data_set_cfg.h"

#include <filesystem>
#include <stdexcept>

#include "db/ascii_case.h"
#include "shared/config/atomic_file_set.h"
#include "shared/config/encrypt.h"
#include "shared/log/service_log.h"
#include "shared/text/gbk.h"
#include "ui/host_folder.h"
#include "ui/message_box.h"

namespace {

constexpr char kSection[] = "DSDataSet";
constexpr char kHelpSection[] = "DSDataSetS";
constexpr char kTailKey[] = "ConnStrS";
constexpr std::string_view kUserId = "User ID=";

std::string InHostFolder(const char* relative) {
    return (std::filesystem::path(ui::HostFolder()) / relative).string();
}

void ShowFileError(const std::exception& e) {
    ui::ShowMessage(std::string("写配置数据库连接方式的配置文件时出错:") + e.what(), "系统提示", ui::Buttons::Ok,
                    ui::Icon::Error);
}

// Older files hold the whole string in the clear; a scrambled head never reads as one.
bool IsClearConnectionString(const std::string& stored) {
    const std::string upper = db::ToUpperAscii(stored);
    // Both marks are needed, in any letter case: "provider=x;data source=y" counts as clear.
    return upper.find("PROVIDER=") != std::string::npos && upper.find("DATA SOURCE=") != std::string::npos;
}

}  // namespace

TDataSetCfg::TDataSetCfg(bool ciphered, TServiceLog* log)
    : Data(std::make_unique<TDataSetType>()),
      Ciphered(ciphered),
      Ini(std::make_unique<IniFile>(InHostFolder("DSDataSet.ini"))),
      log_(log),
      helpFile_(InHostFolder("help/DSDataSetS.ini")) {
    LoadConfig();
}

void TDataSetCfg::LoadConfig() {
    try {
        // Both files are read before a field of Data is set, so an unreadable one leaves the whole
        // record untouched.
        Ini->Load();
        const std::string stored = Ini->ReadBytes(kSection, "Connstr", "");
        const std::string storedTail = ReadConnStrS();
        // Tested first: a clear string is whole, so a stored tail is ignored beside it.
        if (IsClearConnectionString(stored)) {
            // In GBK like any other value.
            const std::string clear = gbk::ToUtf8(stored);
            Data->Connstr = Ciphered ? TEncrypt::Crypt(clear) : clear;
        } else if (!storedTail.empty()) {
            // Crypt treats each byte alone, so the scrambled halves can be joined first and
            // unscrambled in one call.
            const std::string joined = stored + storedTail;
            Data->Connstr = Ciphered ? joined : TEncrypt::Crypt(joined);
        } else if (!stored.empty()) {
            unreadHead_ = stored;
            const std::string text = "直销库连接配置不完整：缺少help\\DSDataSetS.ini，无法读取连接串";
            servicelog::LogToFile(log_, text);
            ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Warning);
        }
        // These defaults also apply when the file is missing: EmptyScan becomes 60 and EndHour 24,
        // not the zeros the record is built with.
        Data->EmptyScan = Ini->ReadInteger(kSection, "EmptyScan", 60);
        Data->StartHour = Ini->ReadInteger(kSection, "StartHour", 0);
        Data->StartSecond = Ini->ReadInteger(kSection, "StartSecond", 0);
        Data->EndHour = Ini->ReadInteger(kSection, "EndHour", 24);
        Data->EndSecond = Ini->ReadInteger(kSection, "EndSecond", 0);
        Data->SendTable = Ini->ReadString(kSection, "SendTable", "");
        Data->Busintable = Ini->ReadString(kSection, "Busintable", "");
        Data->Dicttable = Ini->ReadString(kSection, "Dicttable", "");
        Data->Improtkey = Ini->ReadString(kSection, "Improtkey", "1003,1013");
    } catch (const std::exception& e) {
        ShowFileError(e);
    }
}

bool TDataSetCfg::SaveConfig() {
    try {
        WriteConfig();
        return true;
    } catch (const std::exception& e) {
        ShowFileError(e);
        return false;
    }
}

void TDataSetCfg::WriteConfig() {
    // If anything throws before Commit, this object's destructor removes the temporary files.
    AtomicFileSet files;
    // A Connstr that is no longer empty means a new string was set, and the normal path below
    // replaces both halves.
    if (unreadHead_ && Data->Connstr.empty()) {
        // The tail's file stays as it is: once it is back, the head reads again.
        WriteMainFile(*unreadHead_, files);
        files.Commit();
        return;
    }
    // "User ID=" can be found only in the clear text, so a scrambled record is unscrambled first.
    const std::string clear = Ciphered ? TEncrypt::Crypt(Data->Connstr) : Data->Connstr;
    const size_t split = clear.find(kUserId);
    // "Provider=P;User ID=u" gives the head "Provider=P;" and the tail "User ID=u". Without "User
    // ID=" the whole string goes to the tail, because LoadConfig takes a head with an empty tail
    // for an incomplete configuration.
    const std::string head = split == std::string::npos ? std::string() : clear.substr(0, split);
    const std::string tail = split == std::string::npos ? clear : clear.substr(split);
    const std::string storedHead = TEncrypt::Crypt(head);
    const std::string storedTail = TEncrypt::Crypt(tail);
    // Refused before anything is written: a string whose stored halves would not read back.
    if (!IniFile::ReadsBackUnchanged(storedHead) || !IniFile::ReadsBackUnchanged(storedTail) ||
        TEncrypt::Crypt(storedHead + storedTail) != clear)
        throw std::runtime_error("连接字符串中有无法保存的字符");

    WriteConnStrS(storedTail, files);
    WriteMainFile(storedHead, files);
    files.Commit();
    // Dropped only after the commit: when a save throws, the next one still has the old head to
    // put back.
    unreadHead_.reset();
}

// Staged with the other file of the save.
void TDataSetCfg::WriteMainFile(const std::string& storedHead, AtomicFileSet& files) {
    // Read afresh, so changes made to other sections since the last load survive this save.
    Ini->Load();
    // The whole section is rebuilt, so a key not written below disappears from the file. A new
    // field needs its own line here.
    Ini->EraseSection(kSection);
    // Written as bytes, since the scrambled head is not text that a conversion to GBK could keep
    // intact.
    Ini->WriteBytes(kSection, "Connstr", storedHead);
    Ini->WriteInteger(kSection, "EmptyScan", Data->EmptyScan);
    Ini->WriteInteger(kSection, "StartHour", Data->StartHour);
    Ini->WriteInteger(kSection, "StartSecond", Data->StartSecond);
    Ini->WriteInteger(kSection, "EndHour", Data->EndHour);
    Ini->WriteInteger(kSection, "EndSecond", Data->EndSecond);
    Ini->WriteString(kSection, "SendTable", Data->SendTable);
    Ini->WriteString(kSection, "Busintable", Data->Busintable);
    Ini->WriteString(kSection, "Dicttable", Data->Dicttable);
    Ini->WriteString(kSection, "MustKeyno", Data->MustKeyno);
    Ini->WriteString(kSection, "Improtkey", Data->Improtkey);
    files.Stage(Ini->Path(), Ini->Bytes());
}

std::string TDataSetCfg::ReadConnStrS() const {
    IniFile help(helpFile_);
    // A missing file loads as empty, so the caller sees a lost tail as an empty string.
    help.Load();
    return help.ReadBytes(kHelpSection, kTailKey, "");
}

// Staged on disk now; in place only when the main file is written too.
void TDataSetCfg::WriteConnStrS(const std::string& storedTail, AtomicFileSet& files) const {
    IniFile help(helpFile_);
    // Loaded first, so the rest of the help file is kept.
    help.Load();
    help.WriteBytes(kHelpSection, kTailKey, storedTail);
    files.Stage(help.Path(), help.Bytes());
}
