// A still screen's picture kept in the screen image while what it shows, its
// look, stays the same: a frame then costs one copy of it.
#pragma once

template <class Look>
class KeptPicture {
public:
    // Draws the picture anew with `draw` where `now` is not the look kept;
    // `draw` returns whether the screen image could take it.
    template <class Draw>
    void keep(const Look& now, Draw draw) {
        if (kept_ && now == look_) return;
        kept_ = draw();
        look_ = now;
    }
    // The screen image holds the picture as it looks now.
    bool kept() const { return kept_; }
    // The next keep draws the picture anew, however it looks.
    void forget() { kept_ = false; }

private:
    bool kept_ = false;
    Look look_{};
};
