#pragma once

class QString;

// The negative base as the chain of filters asks it: 0 when the address is not in it, else the
// stored error kind.
class BaseNegativa {
public:
    virtual ~BaseNegativa() = default;
    virtual int temEmailInvalido(const QString &email) = 0;
};
