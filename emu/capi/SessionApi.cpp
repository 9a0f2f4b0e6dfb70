/*
 * Forwards the C interface's session calls to the ConsoleCore that the handle owns. Work runs in a
 * lambda passed to guarded along with a fallback, so a C caller gets a plain value when something
 * fails. Opening a demo creates the handle and closing it destroys the core; in between a host
 * sets the pads, steps a frame, then copies the picture and drains the audio. Nothing here takes a
 * lock, so calls on one session must not overlap.
 */
#include <algorithm>
#include <cstring>

#include "core/capi/Boundary.h"
#include "emu/capi/Boundary.h"
#include "emu/capi/ZentarisSession.h"
#include "emu/capi/zentaris.h"
#include "emu/core/BuiltInDemo.h"
#include "emu/core/SessionInfo.h"

using tolvane::capi::guarded;

extern "C" {

ZentarisSession* zentaris_session_open_demo(const char* system_key, char* err_buf, size_t err_len) {
    return guarded<ZentarisSession*>(nullptr, [&]() -> ZentarisSession* {
        auto core = zentaris::open_built_in_demo(tolvane::capi::readText(system_key));
        if (!core.ok()) {
            zentaris::capi::copy_message(err_buf, err_len, core.error());
            return nullptr;
        }
        // Moving the core out makes the handle its sole owner. If the allocation throws, the local
        // outcome still holds the core and destroys it.
        return new ZentarisSession{std::move(core.value())};
    });
}

void zentaris_session_close(ZentarisSession* session) {
    guarded(0, [&] {
        // Deleting null does nothing, so this function needs no null check of its own.
        delete session;
        return 0;
    });
}

void zentaris_session_set_buttons(ZentarisSession* session, uint32_t port, uint16_t buttons) {
    if (session == nullptr) return;
    guarded(0, [&] {
        // The four axes keep their default of 0, so a call here after zentaris_session_set_pad
        // recentres the sticks.
        session->core->set_input(port, zentaris::PadInput{.buttons = buttons});
        return 0;
    });
}

void zentaris_session_set_pad(ZentarisSession* session, uint32_t port, uint16_t buttons, int16_t left_x, int16_t left_y,
                              int16_t right_x, int16_t right_y) {
    if (session == nullptr) return;
    guarded(0, [&] {
        // Values are matched by position, so this line depends on the field order in PadInput;
        // swapping two axes there would still compile.
        session->core->set_input(port, zentaris::PadInput{buttons, left_x, left_y, right_x, right_y});
        return 0;
    });
}

void zentaris_session_step_frame(ZentarisSession* session) {
    if (session == nullptr) return;
    guarded(0, [&] {
        session->core->step_frame();
        return 0;
    });
}

bool zentaris_session_step_frame_ex(ZentarisSession* session) {
    if (session == nullptr) return false;
    return guarded(false, [&] { return session->core->step_frame_dirty(); });
}

uint32_t zentaris_session_width(ZentarisSession* session) {
    if (session == nullptr) return 0;
    return guarded<uint32_t>(0, [&] { return session->core->framebuffer().width(); });
}

uint32_t zentaris_session_height(ZentarisSession* session) {
    if (session == nullptr) return 0;
    return guarded<uint32_t>(0, [&] { return session->core->framebuffer().height(); });
}

size_t zentaris_session_copy_rgba(ZentarisSession* session, uint8_t* destination, size_t size) {
    if (session == nullptr || destination == nullptr) return 0;
    return guarded<size_t>(0, [&] {
        const auto& pixels = session->core->framebuffer().pixels();
        // A 160 x 144 picture has 92160 bytes; with size 1000 only the first 1000 are copied,
        // which is one row of 640 bytes and 90 pixels of the next.
        const size_t count = std::min(size, pixels.size());
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // 0 bytes.
        if (count > 0) std::memcpy(destination, pixels.data(), count);
        return count;
    });
}

size_t zentaris_session_drain_audio(ZentarisSession* session, int16_t* destination, size_t capacity) {
    // These checks come before the drain because draining empties the core's queue, and the
    // samples would be lost.
    if (session == nullptr || destination == nullptr || capacity == 0) return 0;
    return guarded<size_t>(0, [&] {
        const auto samples = session->core->drain_audio_samples();
        // Capacity counts single samples, not stereo pairs. With 1000 queued and a capacity of
        // 600, 300 pairs are copied and the other 400 samples vanish with the local vector.
        const size_t count = std::min(capacity, samples.size());
        std::copy_n(samples.begin(), count, destination);
        return count;
    });
}

double zentaris_session_fps(ZentarisSession* session) {
    if (session == nullptr) return 60.0;
    return guarded(60.0, [&] { return session->core->target_fps(); });
}

double zentaris_session_sample_rate(ZentarisSession* session) {
    if (session == nullptr) return 44100.0;
    return guarded(44100.0, [&] { return session->core->sample_rate(); });
}

uint64_t zentaris_session_frame_count(ZentarisSession* session) {
    if (session == nullptr) return 0;
    return guarded<uint64_t>(0, [&] { return session->core->frame_count(); });
}

char* zentaris_session_info_json(ZentarisSession* session) {
    return guarded<char*>(nullptr, [&] {
        // Even the empty document goes through hand_out_document, so the caller releases it like
        // any other returned string.
        if (session == nullptr) return zentaris::capi::hand_out_document("{}");
        return zentaris::capi::hand_out_document(zentaris::session_info_json(*session->core));
    });
}

void zentaris_session_reset(ZentarisSession* session) {
    if (session == nullptr) return;
    guarded(0, [&] {
        session->core->reset();
        return 0;
    });
}

uint8_t* zentaris_session_save_state(ZentarisSession* session, size_t* length) {
    if (session == nullptr) return nullptr;
    return guarded<uint8_t*>(nullptr, [&]() -> uint8_t* {
        auto state = session->core->save_state();
        if (!state.ok()) return nullptr;
        uint8_t* bytes = zentaris::capi::hand_out_bytes(state.value());
        // The length is stored only once the buffer exists, so a failure on the way leaves the
        // caller's variable untouched.
        if (length != nullptr) *length = state.value().size();
        return bytes;
    });
}

bool zentaris_session_load_state(ZentarisSession* session, const uint8_t* bytes, size_t length) {
    if (session == nullptr || bytes == nullptr || length == 0) return false;
    // The core answers with a failure text or nothing, so having no value means success; the text
    // itself is dropped.
    return guarded(false,
                   [&] { return !session->core->load_state(std::span<const uint8_t>(bytes, length)).has_value(); });
}
}
