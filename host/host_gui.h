// The host's windowed mode: a Qt application around the main window until it is closed,
// or, given a picture file, the main window drawn once (offscreen when there is no display)
// and saved as PNG.
#pragma once

#include <string>

class HostRecords;
class VeltoLibrary;

int RunMainWindow(int& argc, char** argv, HostRecords& host, const VeltoLibrary& library,
                  const std::string& pictureFile);
