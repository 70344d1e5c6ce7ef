// Keeps a page control on pages whose tab is shown. The tab bar's arrow keys and Ctrl+Tab
// stop on hidden tabs too, which would show a page the selected node does not offer (the
// master's parameters among a sub-template's pages, for instance).
#pragma once

class QTabWidget;

namespace templates {

// From a hidden page the control goes on, in the direction it was moving, to the next page
// whose tab is shown; with none shown it stays.
void KeepToShownPages(QTabWidget* pages);

}  // namespace templates
