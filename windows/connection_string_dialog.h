// The editor of a direct-sales connection string, in place of the Data Link Properties
// dialog: provider, data source, user and password (typed hidden), each key of the string
// it does not show kept as it was. Confirming gives the whole string, password included.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/base_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace windows {

using ConnectionStringEntries = std::vector<std::pair<std::string, std::string>>;

// "Key=Value;Key=Value"; a value that holds ';' or a quote, or begins or ends with a
// blank, stands in double quotes (a double quote inside doubled).
std::string ComposeConnectionString(const ConnectionStringEntries& entries);

// The text as a window may show it: trimmed, the Password value (when there is one)
// replaced by a mask.
std::string MaskedConnectionString(const std::string& text);

class ConnectionStringDialog : public ui::BaseWindow {
    Q_OBJECT
public:
    ConnectionStringDialog(QWidget* owner, const std::string& text);

    // The string as the fields now make it.
    std::string Result() const;

    QComboBox* const cbbProvider;
    QLineEdit* const edtDataSource;
    QLineEdit* const edtUserId;
    QLineEdit* const edtPassword;
    QPushButton* const btnOk;
    QPushButton* const btnCancel;

private:
    ConnectionStringEntries others_;   // keys without a field, in their order
};

// Lets the operator edit text in the dialog, modal over owner; true when confirmed, with
// text replaced by the result. Cancelling leaves text as it was.
bool EditConnectionString(QWidget* owner, std::string& text);

}  // namespace windows
