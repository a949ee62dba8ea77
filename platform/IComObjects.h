#pragma once
// The COM library and the one automation object the screen reader layer creates (JAWS).
#include <QString>
#include <memory>

// The JAWS automation interface; each call returns a COM status (negative = failure).
class IJawsApi
{
public:
    virtual ~IJawsApi() = default;
    virtual long SayString(const QString &text, bool flush, bool &result) = 0;
    virtual long StopSpeech() = 0;
    virtual long RunFunction(const QString &callText, bool &result) = 0;
};

class IComObjects
{
public:
    static constexpr long S_Ok = 0;
    static constexpr long S_False = 1;                         // already initialised, same mode
    static constexpr long RpcE_ChangedMode = long(0x80010106); // already initialised, other mode

    virtual ~IComObjects() = default;
    virtual long Initialize(bool multithreaded) = 0;
    virtual void Uninitialize() = 0;
    // The in-process JAWS object, or none when it cannot be created.
    virtual std::unique_ptr<IJawsApi> CreateJawsApi() = 0;
};
