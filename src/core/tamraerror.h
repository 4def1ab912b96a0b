#pragma once

#include <QString>
#include <exception>

// An error whose text the user sees as it stands; the window's command handler shows it and abandons
// the command.
class TamraError : public std::exception
{
public:
    explicit TamraError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};
