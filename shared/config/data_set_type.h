// The direct-sales configuration record: the connection string of a separate direct-sales
// database, the local tables that receive its three interface tables, and carried settings.
#pragma once

#include <cstdint>
#include <string>

class TDataSetType {
public:
    std::string MustKeyno = "1003,1013";  // written to the file, never read from it
    std::string Connstr;                  // scrambled when its TDataSetCfg is Ciphered
    int32_t EmptyScan = 0;
    int32_t StartHour = 0;
    int32_t StartSecond = 0;
    int32_t EndHour = 0;
    int32_t EndSecond = 0;
    std::string SendTable;
    std::string Busintable;
    std::string Dicttable;
    std::string Improtkey;

    // Copies every field; a null source changes nothing.
    void Assign(const TDataSetType* source);
};
