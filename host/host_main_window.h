// The host's main window: the service log's display queue as the platform shows it (alerts
// red, progress green), the engine's counters with a start and a stop button, and one
// button for each window the library exports. Exports the loaded library lacks show "-" or
// a disabled button.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <vector>

class EngineDriver;
class HostRecords;
class QLabel;
class QListWidget;
class QPushButton;
class VeltoLibrary;

class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    HostMainWindow(HostRecords& host, const VeltoLibrary& library, EngineDriver& engine, QWidget* parent = nullptr);

    // Moves the queued log lines into the list and reads the counters again, and frees the
    // engine's thread object once its worker has ended; the window does so every kRefreshMs
    // by itself.
    void Refresh();

    // What the start and stop buttons do.
    void StartEngine();
    void StopEngine();

    static constexpr int kRefreshMs = 500;
    // The oldest lines leave the list beyond this many, so a long-running host stays small.
    static constexpr int kMaxLogLines = 5000;

private:
    struct Counter {
        QLabel* value;
        std::function<QString()> read;  // "-" when the library lacks the export
    };

    QWidget* BuildCounters();
    QWidget* BuildWindowButtons();
    void TakeLogLines();
    void EnableEngineButtons();

    HostRecords& host_;
    const VeltoLibrary& library_;
    EngineDriver& engine_;
    QPushButton* startButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QListWidget* logList_ = nullptr;
    std::vector<Counter> counters_;
    QTimer refreshTimer_;
};
