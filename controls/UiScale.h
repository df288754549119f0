#pragma once

// The editor's current scale, shared by every control.

namespace tolwisp
{
/** The editor's current scale, one record for the whole loaded library: every
    open window writes it right before laying itself out, every own component
    reads it when it lays itself out or scales its look. Message thread only. */
struct UiScale
{
    static constexpr float designHeight = 421.0f;
    static constexpr float largeImageHeight = 780.0f;

    float scale = 1.0f;      // window height / 421
    float imageScale = 1.0f; // 1 below a window height of 780 pixels, else 2

    void setForWindowHeight (float height) noexcept
    {
        scale = height / designHeight;
        imageScale = largeImageHeight > height ? 1.0f : 2.0f;
    }

    static UiScale& get() noexcept
    {
        static UiScale record;
        return record;
    }
};
} // namespace tolwisp
