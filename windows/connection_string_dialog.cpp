#include "windows/connection_string_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "db/ascii_case.h"
#include "db/connection_string.h"
#include "shared/text/text_trim.h"
#include "ui/named_button.h"

namespace windows {

namespace {

constexpr char kProvider[] = "Provider";
constexpr char kDataSource[] = "Data Source";
// Written as the configuration file expects it: its split point is "User ID=".
constexpr char kUserId[] = "User ID";
constexpr char kPassword[] = "Password";
constexpr char kMask[] = "******";

bool IsFieldKey(const std::string& key) {
    for (const char* field : {kProvider, kDataSource, kUserId, kPassword})
        if (db::EqualsIgnoreCase(key, field)) return true;
    return false;
}

bool NeedsQuotes(const std::string& value) {
    if (value.empty()) return false;
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    return value.find_first_of(";\"'") != std::string::npos || blank(value.front()) || blank(value.back());
}

QLineEdit* Field(QWidget* parent, const char* name, const char* label, int top, const std::string& value) {
    auto* caption = new QLabel(QString::fromUtf8(label), parent);
    caption->setGeometry(10, top + 3, 70, 14);
    auto* edit = new QLineEdit(QString::fromStdString(value), parent);
    edit->setObjectName(name);
    edit->setGeometry(84, top, 286, 21);
    return edit;
}

}  // namespace

std::string ComposeConnectionString(const ConnectionStringEntries& entries) {
    std::string text;
    for (const auto& [key, value] : entries) {
        if (!text.empty()) text += ';';
        text += key + '=';
        if (!NeedsQuotes(value)) {
            text += value;
            continue;
        }
        text += '"';
        for (char c : value) text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += '"';
    }
    return text;
}

std::string MaskedConnectionString(const std::string& text) {
    const std::string trimmed = velto::TrimBlanksAndControls(text);
    ConnectionStringEntries entries = db::ConnectionString(trimmed).Entries();
    bool masked = false;
    for (auto& [key, value] : entries)
        if (db::EqualsIgnoreCase(key, kPassword)) value = kMask, masked = true;
    return masked ? ComposeConnectionString(entries) : trimmed;
}

ConnectionStringDialog::ConnectionStringDialog(QWidget* owner, const std::string& text)
    : ui::BaseWindow(nullptr, owner),
      cbbProvider(new QComboBox(this)),
      edtDataSource(Field(this, "edtDataSource", "数据源", 41, db::ConnectionString(text).Get(kDataSource))),
      edtUserId(Field(this, "edtUserId", "用户名称", 72, db::ConnectionString(text).Get(kUserId))),
      edtPassword(Field(this, "edtPassword", "密码", 103, db::ConnectionString(text).Get(kPassword))),
      btnOk(ui::Button(this, "btnOk", "确定", {214, 134, 75, 25})),
      btnCancel(ui::Button(this, "btnCancel", "取消", {295, 134, 75, 25})) {
    const db::ConnectionString parsed(text);
    for (const auto& entry : parsed.Entries())
        if (!IsFieldKey(entry.first)) others_.push_back(entry);

    setObjectName("ConnectionStringDialog");
    setWindowTitle(QStringLiteral("数据链接属性"));
    SetFontPixelSize(12);
    SetClientSize(380, 169, false);

    auto* providerLabel = new QLabel(QStringLiteral("提供程序"), this);
    providerLabel->setGeometry(10, 13, 70, 14);
    cbbProvider->setObjectName("cbbProvider");
    cbbProvider->setEditable(true);
    cbbProvider->addItems({QStringLiteral("SQLite"), QStringLiteral("PostgreSQL")});
    cbbProvider->setEditText(QString::fromStdString(parsed.Get(kProvider)));
    cbbProvider->setGeometry(84, 10, 286, 21);
    edtPassword->setEchoMode(QLineEdit::Password);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string ConnectionStringDialog::Result() const {
    ConnectionStringEntries entries = {{kProvider, velto::TrimBlanksAndControls(cbbProvider->currentText().toStdString())},
                                       {kDataSource, edtDataSource->text().toStdString()}};
    if (!edtUserId->text().isEmpty()) entries.emplace_back(kUserId, edtUserId->text().toStdString());
    if (!edtPassword->text().isEmpty()) entries.emplace_back(kPassword, edtPassword->text().toStdString());
    entries.insert(entries.end(), others_.begin(), others_.end());
    return ComposeConnectionString(entries);
}

bool EditConnectionString(QWidget* owner, std::string& text) {
    ConnectionStringDialog dialog(owner, text);
    if (dialog.ShowModal() != QDialog::Accepted) return false;
    text = dialog.Result();
    return true;
}

}  // namespace windows
