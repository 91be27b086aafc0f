// bare.cpp -- the bare program the benchmarks hold Relievo against: SDL2 and
// OpenGL alone, with none of Relievo's layer, log or menu bar. It loads the same
// two pictures into the same three textures and draws the same frame: the
// two-unit emboss (or the three passes), the lit base texture and the light's
// point, on the same grid, with the same light, render state and view.
//
//   relievo_bare [--size WxH | --fullscreen] [--multipass] [--hidden] [--frames-for SECONDS]
//
// Run in a folder that holds basetex.bmp and bump.bmp. It draws frames until
// its window is closed (or Escape); with --frames-for it draws 50 frames, then
// frames for that many seconds, prints "<frames> <seconds> <processor seconds>"
// and ends. The window is 600 x 500 at 50, 50 unless --size or --fullscreen
// (a full-screen window in the desktop's mode) says otherwise, and the frame
// fills it; --hidden keeps a window unmapped.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <SDL.h>

namespace {

// The texture names the program uses.
constexpr GLuint TEX_BASE = 19, TEX_HEIGHT = 20, TEX_HEIGHT_INV = 21;

PFNGLACTIVETEXTUREARBPROC activeTexture = nullptr;
PFNGLMULTITEXCOORD2FARBPROC multiTexCoord = nullptr;

float lightX = 0, lightY = 0;
constexpr float LIGHT_HEIGHT = 2.0f;

// Rows bottom first, as OpenGL takes them; RGB, three bytes a texel. Empty when
// the picture cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture LoadPicture(const char* path) {
    Picture picture;
    SDL_Surface* loaded = SDL_LoadBMP(path);
    if (!loaded) return picture;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return picture;
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.rgb.resize(size_t(rgb->w) * rgb->h * 3);
    for (int y = 0; y < rgb->h; ++y) {  // SDL's rows are top first
        std::memcpy(&picture.rgb[size_t(rgb->h - 1 - y) * rgb->w * 3],
                    static_cast<unsigned char*>(rgb->pixels) + size_t(y) * rgb->pitch,
                    size_t(rgb->w) * 3);
    }
    SDL_FreeSurface(rgb);
    return picture;
}

void Upload(GLuint name, GLint envMode, const Picture& picture, const unsigned char* rgb) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(envMode));
    glTexImage2D(GL_TEXTURE_2D, 0, 3, picture.width, picture.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 rgb);
}

// The base texture, then the height map at half intensity, (h + 1) / 2, and
// its inverse, (256 - h) / 2, which add up to 128 texel by texel.
void LoadTextures() {
    Picture base = LoadPicture("basetex.bmp");
    Upload(TEX_BASE, GL_MODULATE, base, base.rgb.data());
    Picture bump = LoadPicture("bump.bmp");
    std::vector<unsigned char> half(bump.rgb.size());
    for (size_t i = 0; i < half.size(); ++i)
        half[i] = static_cast<unsigned char>((bump.rgb[i] + 1) * 0.5f);
    Upload(TEX_HEIGHT, GL_DECAL, bump, half.data());
    for (size_t i = 0; i < half.size(); ++i)
        half[i] = static_cast<unsigned char>((255 - bump.rgb[i]) * 0.5f + 0.5f);
    Upload(TEX_HEIGHT_INV, GL_DECAL, bump, half.data());
}

void InitState() {
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f}, diffuse[4] = {1, 1, 1, 1},
                  specular[4] = {0.5f, 0.5f, 0.5f, 1.0f}, position[4] = {0, 0, 2, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    const GLfloat materialSpecular[4] = {1, 1, 1, 1.1f}, materialColour[4] = {1, 1, 1, 1};
    glDrawBuffer(GL_BACK);
    glClearColor(0, 0, 0, 0);
    glPolygonMode(GL_FRONT, GL_FILL);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DITHER);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, materialColour);
}

void Project(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, double(width) / double(height > 0 ? height : 1), 0.1, 30.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The grid: 10 rows, each a strip of 11 columns of two vertices, the plane
// 10 x 10 units at z = 0 with the texture once across it.
struct Vertex {
    float s, t, x, y;
    bool columnStart;
};

Vertex GridVertex(int row, int v) {
    int column = v / 2, second = v % 2;
    return {0.1f * column, 0.1f * (row + 1 - second), float(column - 5), float(row - 4 - second),
            second == 0};
}

// 0.004 times the unit vector from the vertex toward the light, in x and y.
void Shift(const Vertex& v, float* dx, float* dy) {
    float x = lightX - v.x, y = lightY - v.y, z = LIGHT_HEIGHT;
    float length = std::sqrt(x * x + y * y + z * z);
    *dx = 0.004f * x / length;
    *dy = 0.004f * y / length;
}

template <typename Emit>
void DrawGrid(Emit emit) {
    for (int row = 0; row < 10; ++row) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int v = 0; v < 22; ++v) {
            Vertex vertex = GridVertex(row, v);
            emit(vertex);
            const GLfloat position[3] = {vertex.x, vertex.y, 0.0f};
            glVertex3fv(position);
        }
        glEnd();
    }
}

void LitVertex(const Vertex& v) {
    if (v.columnStart) glNormal3f(0, 0, 1);
    glTexCoord2f(v.s, v.t);
}

void BaseAndLight() {
    glBindTexture(GL_TEXTURE_2D, TEX_BASE);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    DrawGrid(LitVertex);

    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_LESS);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 0);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    const GLfloat light[3] = {lightX, lightY, LIGHT_HEIGHT};
    glVertex3fv(light);
    glEnd();
    glEnable(GL_LIGHTING);
    glColor3f(1, 1, 1);
}

void DrawTwoUnits() {
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    activeTexture(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_EXT));
    glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_EXT, static_cast<GLfloat>(GL_REPLACE));
    activeTexture(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT_INV);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_EXT));
    glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_EXT, static_cast<GLfloat>(GL_ADD));
    DrawGrid([](const Vertex& v) {
        float dx, dy;
        Shift(v, &dx, &dy);
        multiTexCoord(GL_TEXTURE0_ARB, v.s, v.t);
        multiTexCoord(GL_TEXTURE1_ARB, v.s + dx, v.t + dy);
    });

    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    activeTexture(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    activeTexture(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    BaseAndLight();
}

void DrawThreePasses() {
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT);
    DrawGrid([](const Vertex& v) { glTexCoord2f(v.s, v.t); });

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthFunc(GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT_INV);
    DrawGrid([](const Vertex& v) {
        float dx, dy;
        Shift(v, &dx, &dy);
        glTexCoord2f(v.s + dx, v.t + dy);
    });

    glEnable(GL_LIGHTING);
    BaseAndLight();
}

// One frame: the eye at (0, 0, 10) looking down -z, the light one step along
// its orbit (radius 4, 60 degrees a second), the emboss, the swap.
void Frame(SDL_Window* window, bool twoUnits, float seconds) {
    static float angle = 0;
    angle = std::fmod(angle + seconds * 60.0f, 360.0f);
    lightX = 4.0f * std::cos(angle * float(M_PI) / 180.0f);
    lightY = 4.0f * std::sin(angle * float(M_PI) / 180.0f);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    const GLfloat view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    glLoadMatrixf(view);
    const GLfloat light[4] = {lightX, lightY, LIGHT_HEIGHT, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    if (twoUnits) {
        DrawTwoUnits();
    } else {
        DrawThreePasses();
    }
    SDL_GL_SwapWindow(window);
}

// False once the window is closed or Escape is pressed.
bool HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return false;
    }
    return true;
}

double ProcessorSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 600, height = 500;
    bool fullscreen = false, twoUnits = true, hidden = false;
    double measureSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
        } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
            fullscreen = true;
        } else if (std::strcmp(argv[i], "--hidden") == 0) {
            hidden = true;
        } else if (std::strcmp(argv[i], "--multipass") == 0) {
            twoUnits = false;
        } else if (std::strcmp(argv[i], "--frames-for") == 0 && i + 1 < argc) {
            measureSeconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: relievo_bare [--size WxH | --fullscreen] [--multipass]"
                         " [--hidden] [--frames-for SECONDS]\n");
            return 2;
        }
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // The buffers Relievo's pixel format gives it on this driver.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : 0);
    int x = 50, y = 50;
    if (fullscreen) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            width = desktop.w;
            height = desktop.h;
        }
        x = y = 0;
        flags |= SDL_WINDOW_FULLSCREEN;
    }
    SDL_Window* window = SDL_CreateWindow("relievo_bare", x, y, width, height, flags);
    if (!window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (twoUnits && extensions && std::strstr(extensions, "GL_ARB_multitexture") &&
        std::strstr(extensions, "EXT_texture_env_combine")) {
        activeTexture = reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(
            SDL_GL_GetProcAddress("glActiveTextureARB"));
        multiTexCoord = reinterpret_cast<PFNGLMULTITEXCOORD2FARBPROC>(
            SDL_GL_GetProcAddress("glMultiTexCoord2fARB"));
    }
    twoUnits = activeTexture && multiTexCoord;

    InitState();
    int drawableWidth = width, drawableHeight = height;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    Project(drawableWidth, drawableHeight);
    LoadTextures();

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    auto step = [&]() {
        Clock::time_point now = Clock::now();
        float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        Frame(window, twoUnits, seconds < 0.1f ? seconds : 0.1f);
    };

    if (measureSeconds > 0) {
        for (int i = 0; i < 50 && HandleEvents(); ++i) step();
        glFinish();
        const double processorStart = ProcessorSeconds();
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(measureSeconds));
        long frames = 0;
        while (Clock::now() < end && HandleEvents()) {
            for (int i = 0; i < 20; ++i) step();
            frames += 20;
        }
        glFinish();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("%ld %.6f %.6f\n", frames, elapsed, ProcessorSeconds() - processorStart);
    } else {
        while (HandleEvents()) step();
    }

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
