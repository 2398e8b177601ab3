/*
 * Shows the adapter's screen in an SDL window and collects its input, with the SDL video work on
 * one presenter thread. SdlBackend::open() loads SDL, starts that thread and blocks until the
 * window is up or has failed. The thread then loops: it waits for events, hands them to the queue
 * in batches and redraws when something changed. Other threads reach it through the stop flag, the
 * present request and a registered wake event, and the destructor stops and joins it.
 */
#include "display/sdl_backend.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>

#include "display/adapter.h"
#include "display/cursor.h"
#include "display/frame.h"
#include "display/sdl_api.h"
#include "kernel/env.h"
#include "pixplat/window.h"

namespace pix {

namespace {

// About 30 frames a second, and also the longest time the presenter waits before it looks at the
// stop flag.
constexpr auto kFrameInterval = std::chrono::milliseconds(33);
constexpr int kMaxScale = 16;
// Room left for the host's window frame when the scale is chosen.
constexpr int kFrameAllowance = 48;

// The SDL calls, loaded by SdlBackend::open before the presenter starts.
const SdlApi* sdl = nullptr;

// The deleters call through sdl, so it must be set for as long as one of these handles owns
// something.
struct SdlDeleter {
    void operator()(SDL_Window* p) const { sdl->DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { sdl->DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { sdl->DestroyTexture(p); }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;

int choose_scale(const Adapter& a) {
    if (auto text = env_string("PIXORA_SCALE")) {
        // Text and number are read separately, so a setting that is present but unusable gets a
        // message and the automatic choice below still runs.
        auto n = env_number("PIXORA_SCALE");
        if (n && *n >= 1 && *n <= kMaxScale)
            return static_cast<int>(*n);
        std::fprintf(stderr, "pixora: PIXORA_SCALE \"%s\" is not a number from 1 to %d; ignored\n",
                     text->c_str(), kMaxScale);
    }
    SDL_Rect usable{};
    if (sdl->GetDisplayUsableBounds(0, &usable) != 0)
        return 1;
    // Whole-number scales only: a 640 by 480 screen on a usable area of 1920 by 1040 gives min(3,
    // 2) = 2. The clamp keeps at least 1 even when the screen does not fit.
    int scale = std::min(usable.w / a.width(), (usable.h - kFrameAllowance) / a.height());
    return std::clamp(scale, 1, kMaxScale);
}

// Decodes one UTF-8 sequence; returns the code point and advances p.
uint32_t next_code_point(const char*& p) {
    auto b = static_cast<unsigned char>(*p++);
    if (b < 0x80)
        return b;
    // The lead byte tells how many bytes follow, and the shifted mask strips its marker bits: C3
    // A9 gives 3 << 6 | 0x29 = 0xE9.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t cp = b & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        auto c = static_cast<unsigned char>(*p);
        // The offending byte is not consumed, so it starts the next sequence, and a terminating
        // NUL is never stepped over.
        if ((c & 0xC0) != 0x80)
            return 0xFFFD;
        cp = cp << 6 | (c & 0x3F);
        ++p;
    }
    return extra == 0 ? 0xFFFD : cp;
}

} // namespace

// Everything of SDL, living on the presenter thread.
class SdlBackend::Presenter {
  public:
    Presenter(SdlBackend& owner) : owner_(owner), adapter_(owner.adapter_) {}

    // Returns an empty string on success, otherwise the reason. After a failure the destructor
    // cleans up whatever was already created.
    std::string open() {
        // Hints go first because SDL reads them at initialisation or creation. This one keeps SDL
        // from taking over SIGINT and SIGTERM.
        sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Nearest-pixel scaling keeps the enlarged pixels sharp.
        sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        sdl->SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (sdl->Init(SDL_INIT_VIDEO) != 0)
            return sdl->GetError();
        sdl_up_ = true;
        // Without a display SDL falls back to drivers that show nothing;
        // they serve only when asked for by name (SDL_VIDEODRIVER).
        std::string driver = sdl->GetCurrentVideoDriver() ? sdl->GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !env_string("SDL_VIDEODRIVER"))
            return "no display";
        scale_ = choose_scale(adapter_);
        window_.reset(sdl->CreateWindow("Pixora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       adapter_.width() * scale_, adapter_.height() * scale_, 0));
        if (!window_)
            return sdl->GetError();
        renderer_.reset(sdl->CreateRenderer(window_.get(), -1, 0));
        if (!renderer_)
            return sdl->GetError();
        // This format is 0x00RRGGBB in a 32-bit word, the same as Frame::colours, so draw() can
        // store the colours unconverted.
        texture_.reset(sdl->CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, adapter_.width(),
                                         adapter_.height()));
        if (!texture_)
            return sdl->GetError();
        uint32_t wake = sdl->RegisterEvents(1);
        if (wake == uint32_t(-1))
            return "no SDL user event left";
        // Until this is set, present() only raises its flag and pushes no event.
        owner_.wake_event_ = wake;
        // The host's pointer is hidden because draw() paints the cursor into the picture.
        sdl->ShowCursor(SDL_DISABLE);
        sdl->StartTextInput();
        // draw() fills this without resizing it, so frames must keep the size the adapter has
        // here.
        pixels_.resize(size_t(adapter_.width()) * adapter_.height());
        return {};
    }

    ~Presenter() {
        // The texture belongs to the renderer and the renderer to the window, so they go in that
        // order, all before SDL itself shuts down.
        texture_.reset();
        renderer_.reset();
        window_.reset();
        if (sdl_up_)
            sdl->Quit();
    }

    void run() {
        auto next_frame = std::chrono::steady_clock::now();
        while (!owner_.stop_.load()) {
            auto now = std::chrono::steady_clock::now();
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next_frame - now);
            SDL_Event event;
            // The wait ends at the next frame time at the latest; when that has passed it is 0 and
            // the call only polls.
            if (sdl->WaitEventTimeout(&event, static_cast<int>(std::clamp<long long>(
                                                 wait.count(), 0, kFrameInterval.count())))) {
                handle(event);
                // Everything pending is taken in one go, so a key press and its text that are both
                // waiting reach the queue in one push_all().
                while (sdl->PollEvent(&event))
                    handle(event);
                owner_.queue_.push_all(batch_);
                batch_.clear();
            }
            now = std::chrono::steady_clock::now();
            // The exchange stands first so that the request is always cleared, and before the
            // snapshot, so a present() made during draw() leads to another round.
            if (owner_.present_requested_.exchange(false) || now >= next_frame || exposed_) {
                draw();
                next_frame = now + kFrameInterval;
            }
        }
    }

  private:
    // Events of one wake-up go to the queue together (see run()).
    void push(InputEvent e) { batch_.push_back(e); }

    void pointer(int wx, int wy, InputEvent e) {
        // Window to screen pixels: at scale 3, window x 100 is screen x 33. The clamp holds
        // positions outside the window at the edge.
        e.x = std::clamp(wx / scale_, 0, adapter_.width() - 1);
        e.y = std::clamp(wy / scale_, 0, adapter_.height() - 1);
        set_cursor_position(e.x, e.y);
        push(e);
    }

    void key(const SDL_KeyboardEvent& k, bool down) {
        int vk = vk_from_sdl_key(k.keysym.sym);
        if (vk == 0)
            return;
        InputEvent e;
        e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.vk = vk;
        push(e);
        if (!down)
            return;
        // Characters that text input does not deliver: the control keys
        // and Ctrl with a letter.
        int ch = 0;
        // These virtual key codes equal their control characters, so Enter gives 13. Ctrl+C gives
        // 'C' - 'A' + 1 = 3.
        if (vk == VK_RETURN || vk == VK_TAB || vk == VK_BACK || vk == VK_ESCAPE)
            ch = vk;
        else if ((k.keysym.mod & KMOD_CTRL) && vk >= 'A' && vk <= 'Z')
            ch = vk - 'A' + 1;
        if (ch != 0) {
            InputEvent c;
            c.kind = InputEvent::Kind::Char;
            c.ch = static_cast<uint8_t>(ch);
            push(c);
        }
    }

    void text(const char* utf8) {
        // key() has already made the character for Ctrl with a letter; going on could deliver a
        // second one.
        if (sdl->GetModState() & KMOD_CTRL)
            return;
        const char* p = utf8;
        while (*p != '\0') {
            uint32_t cp = next_code_point(p);
            // Keeps printable Latin-1 only. U+00E9 passes, while U+20AC and the 0xFFFD of a
            // malformed sequence are dropped.
            if (cp < 0x20 || cp > 0xFF || cp == 0x7F)
                continue;
            InputEvent c;
            c.kind = InputEvent::Kind::Char;
            c.ch = static_cast<uint8_t>(cp);
            push(c);
        }
    }

    void handle(const SDL_Event& event) {
        InputEvent e;
        switch (event.type) {
        case SDL_QUIT:
            e.kind = InputEvent::Kind::Quit;
            push(e);
            break;
        case SDL_MOUSEMOTION:
            e.kind = InputEvent::Kind::MouseMove;
            pointer(event.motion.x, event.motion.y, e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
                break;
            e.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                       : InputEvent::Kind::ButtonUp;
            e.button = event.button.button == SDL_BUTTON_LEFT ? 0 : 1;
            pointer(event.button.x, event.button.y, e);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            text(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                exposed_ = true;
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                release_modifiers();
            break;
        default:
            break;
        }
    }

    // Keys held when the window loses the focus are let go, so none sticks.
    void release_modifiers() {
        // Sent whether or not the key was down, so receivers must accept a KeyUp without a
        // KeyDown.
        for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
            InputEvent e;
            e.kind = InputEvent::Kind::KeyUp;
            e.vk = vk;
            push(e);
        }
    }

    void draw() {
        bool changed = adapter_.snapshot(frame_);
        CursorState cursor = cursor_state();
        // Most rounds can end here: without a new picture, a cursor change or an exposed window
        // there is nothing to paint.
        if (!changed && cursor.generation == cursor_generation_ && !exposed_)
            return;
        cursor_generation_ = cursor.generation;
        exposed_ = false;
        for (size_t i = 0; i < frame_.indices.size(); ++i)
            pixels_[i] = frame_.colours[frame_.indices[i]];
        // The cursor goes into pixels_ only; frame_ stays as the snapshot left it.
        draw_cursor(pixels_.data(), frame_.width, frame_.height, cursor);
        sdl->UpdateTexture(texture_.get(), nullptr, pixels_.data(),
                          frame_.width * int(sizeof(uint32_t)));
        sdl->RenderClear(renderer_.get());
        sdl->RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        sdl->RenderPresent(renderer_.get());
    }

    SdlBackend& owner_;
    const Adapter& adapter_;
    bool sdl_up_ = false;
    int scale_ = 1;
    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr texture_;
    Frame frame_;
    std::vector<uint32_t> pixels_;
    std::vector<InputEvent> batch_;
    uint64_t cursor_generation_ = ~uint64_t(0);
    // True at the start, so the first draw() paints even if nothing is reported as changed.
    bool exposed_ = true;
};

std::unique_ptr<SdlBackend> SdlBackend::open(Adapter& adapter, std::string& error) {
    const char* load_error = nullptr;
    // Set before the thread starts, since the presenter uses it without a lock.
    sdl = sdl_api(&load_error);
    if (sdl == nullptr) {
        error = load_error;
        return nullptr;
    }
    auto backend = std::make_unique<SdlBackend>(Key{}, adapter);
    std::promise<std::string> opened;
    auto result = opened.get_future();
    // The object stays at this heap address when the unique_ptr is returned, so the thread may
    // keep the pointer.
    SdlBackend* self = backend.get();
    backend->thread_ = std::thread([self, &opened] {
        // Lives on the thread's own stack, so SDL is opened, used and shut down on the same
        // thread.
        Presenter presenter(*self);
        std::string failure = presenter.open();
        bool ok = failure.empty();
        opened.set_value(std::move(failure));
        if (ok)
            presenter.run();
    });
    // Blocks until the presenter reports, which also keeps the captured promise alive until then.
    error = result.get();
    if (!error.empty()) {
        backend->thread_.join();
        return nullptr;
    }
    return backend;
}

SdlBackend::~SdlBackend() {
    // The presenter sees this within one frame interval.
    stop_ = true;
    // The presenter uses this object's members, so it must end before they are destroyed. After a
    // failed open() the thread is already joined.
    if (thread_.joinable())
        thread_.join();
    queue_.wake_all();
}

void SdlBackend::present(const Adapter&) {
    // Requests made before the presenter clears the flag merge into one, so at most one wake event
    // is pushed for them.
    if (present_requested_.exchange(true))
        return;
    if (uint32_t type = wake_event_.load()) {
        SDL_Event e{};
        e.type = type;
        sdl->PushEvent(&e);
    }
}

} // namespace pix
