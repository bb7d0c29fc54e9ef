#pragma once
// The program's exceptions. Each carries a German message that a command
// handler at the edge of the user interface shows as it stands.
//
//   EQuarnException
//   ├─ EQuarnConvertError      a text or number that is no valid date, time or number
//   └─ EModelException
//      ├─ ETaskException
//      │  └─ ENilParamException
//      ├─ ECrewListException
//      │  └─ EDuplicateCrewException
//      └─ ESpesenException

#include <QString>

#include <exception>

class EQuarnException : public std::exception {
public:
    explicit EQuarnException(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()) { }
    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

#define QUARN_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                       \
    public:                                                          \
        explicit Name(QString message) : Base(std::move(message)) { } \
    };

QUARN_EXCEPTION(EQuarnConvertError, EQuarnException)
QUARN_EXCEPTION(EModelException, EQuarnException)
QUARN_EXCEPTION(ETaskException, EModelException)
QUARN_EXCEPTION(ENilParamException, ETaskException)
QUARN_EXCEPTION(ECrewListException, EModelException)
QUARN_EXCEPTION(EDuplicateCrewException, ECrewListException)
QUARN_EXCEPTION(ESpesenException, EModelException)

#undef QUARN_EXCEPTION
