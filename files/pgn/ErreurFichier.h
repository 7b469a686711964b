#pragma once

#include <QString>
#include <stdexcept>

namespace dorvalex {

// The failure of a game-file operation, with the French message the user is shown.
class TErreurFichier : public std::runtime_error
{
public:
    explicit TErreurFichier(const QString& message)
        : std::runtime_error(message.toStdString())
        , FMessage(message)
    { }
    const QString& Message() const noexcept { return FMessage; }

private:
    QString FMessage;
};

} // namespace dorvalex
