// The host's windowed mode: a Qt application around the main window until it is closed,
// or, given a picture file, the main window drawn once (offscreen when there is no display)
// and saved as PNG. The engine runs with the run options' interval; with a picture and
// their seconds, it runs that long first and the counters of the picture are printed as
// "records=R sms=S wechat=W". An engine still running when the window goes is stopped and
// freed before the host's records are.
#pragma once

#include <string>

#include "run_command.h"

class HostRecords;
class VeltoLibrary;

int RunMainWindow(int& argc, char** argv, HostRecords& host, const VeltoLibrary& library, const RunOptions& run,
                  const std::string& pictureFile);
