/* Records the host owns and passes to the library. The library reads them and never
   creates, replaces or frees them. Members keep the host's documented order.

   THostContext itself is a plain record of pointers that C and C++ lay out alike; the
   records it points to are C++ ones, so a host written in C gets them from C++ code of
   its own or passes null where an export allows it. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace db { class Connection; }

// The logged-in operator; only UserCode is read.
struct TOperatorInfo {
    void* Reserved = nullptr;
    std::string UserCode;
};

// One display-queue entry: a colour (255 red, 32768 green) and the stamped line.
struct TLogContent {
    int32_t Color = 0;
    std::string Text;
};

// The display queue: a list with its own lock. The library only adds; the host drains.
struct TLockedLogList {
    std::mutex Lock;
    std::deque<std::unique_ptr<TLogContent>> Items;
};

struct TServiceLogFile {
    void* Reserved = nullptr;
    std::string Dir;              // folder of the log files, no final separator
    bool Failed = false;          // a log file could not be created
    intptr_t Unused = 0;
    int32_t Handle = -1;          // open when 0 or more
    bool KeepCurrentName = false;
    bool Daily = false;
    std::string Day;              // "yyyymmdd" of the current file
    int32_t MaxLines = 0;
    int32_t LineCount = 0;
};

struct TServiceLog {
    void* Reserved = nullptr;
    TLockedLogList* List = nullptr;
    std::mutex* Lock = nullptr;   // the file lock; taken before List->Lock
    TServiceLogFile* LogFile = nullptr;
};

// The host's data module.
struct TdmCall {
    void* Reserved[3] = {};
    db::Connection* conn = nullptr;                     // open platform connection
    void* Unused[2] = {};
    std::vector<std::string>* skinList = nullptr;       // Qt style sheets; windows use index 0
};

struct TRightContext {
    void* Reserved = nullptr;
    db::Connection* Connection = nullptr;
    TServiceLog* ServiceLog = nullptr;
};

// One switch byte per channel interface, indexed by its byte position, and the
// channel text of interface 2 (byte 124 in the host's layout), which has no adapter.
struct TPipeSwitches {
    uint8_t Switches[401] = {};   // the last interface's switch is byte 400
    std::string Interface2Channels;
};

#endif /* __cplusplus */

/* Zeroed before it is filled: THostContext context{} (C++), = {0} (C). */
typedef struct THostContext {
    void* Reserved0;
    void* Reserved1;
    struct TOperatorInfo* OperatorInfo;
    struct TdmCall* DataModule;
    struct TServiceLog* ServiceLog;
    struct TRightContext* RightContext;
    void* Reserved6;
    struct TPipeSwitches* PipeSwitches;
} THostContext;
