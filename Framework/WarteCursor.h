#pragma once
// The wait cursor for as long as the guard lives: back to what it was also
// when the work in between throws. Guards nest; each one takes back its own.

class TWarteCursor {
public:
    TWarteCursor();
    ~TWarteCursor();
    TWarteCursor(const TWarteCursor&) = delete;
    TWarteCursor& operator=(const TWarteCursor&) = delete;
};
