#pragma once
// The fade of the centre-screen notices: in from alpha 100 at 255 a second, out over the last second.
namespace noticefade {

inline int FadeInAlpha(float elapsed) {
    const float alpha = 100.0f + 255.0f * elapsed;
    return alpha >= 255.0f ? 255 : static_cast<int>(alpha);
}

inline int FadeOutAlpha(float end, float elapsed) {
    const float alpha = (end - elapsed) * 255.0f;
    if (!(alpha > 0.0f)) return 0;
    return alpha >= 255.0f ? 255 : static_cast<int>(alpha);
}

}  // namespace noticefade
