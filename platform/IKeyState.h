#pragma once
// Whether a key is held down at this moment.
class IKeyState
{
public:
    virtual ~IKeyState() = default;
    virtual bool EscapeDown() const = 0;
};
