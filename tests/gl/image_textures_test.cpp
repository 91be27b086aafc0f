// image_textures_test.cpp -- texture upload, resampling and the emboss
// textures on a real Mesa context through the layer.
//
// LoadEmbossTextures reads fixed names from the working directory and the log
// appends to "Bump.wri" there, so each test works in a folder of its own (the
// tests of this file run in parallel in one scratch folder).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "image/bitmap_image.h"
#include "image/emboss_textures.h"
#include "tests/gl/gl_fixture.h"
#include "tests/support/bmp_writer.h"
#include "tests/unit/image_test_util.h"

namespace {

const std::string kAssets = std::string(RELIEVO_SOURCE_DIR) + "/assets/";
const GLint kPictureSize = 512;  // both committed pictures, square

class ImageTextures : public gl_test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        std::string dir = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : dir) c = c == '/' ? '_' : c;  // a case of a table: one folder
        mkdir(dir.c_str(), 0755);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        unlink("Bump.wri");
        unlink("basetex.bmp");
        unlink("bump.bmp");
    }
    void TearDown() override {
        ASSERT_EQ(chdir(".."), 0);
        GlTest::TearDown();
    }

    static void CopyAsset(const char* name) {
        ASSERT_TRUE(bmp::WriteBytes(name, image_test::ReadFile(kAssets + name)));
    }
    static GLint Level0(unsigned int texture, GLenum what) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
        return value;
    }
    static std::vector<uint8_t> Texels(unsigned int texture) {
        const GLint w = Level0(texture, GL_TEXTURE_WIDTH), h = Level0(texture, GL_TEXTURE_HEIGHT);
        std::vector<uint8_t> texels(size_t(w) * h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }
    static GLint TexEnvMode() {
        GLint mode = -1;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        return mode;
    }
    static std::string LogText() {
        const std::vector<uint8_t> bytes = image_test::ReadFile("Bump.wri");
        return std::string(bytes.begin(), bytes.end());
    }
    // The two lines, the time in seconds to two places, and between them a line for each
    // picture that could not be used.
    static void ExpectLogLines(const std::string& unusable = "") {
        const std::string log = LogText();
        EXPECT_EQ(log.substr(0, 20 + unusable.size()), "Loading Textures...\n" + unusable) << log;
        EXPECT_TRUE(
            std::regex_match(log.substr(std::min(log.size(), 20 + unusable.size())),
                             std::regex("Time to load textures: [0-9]+\\.[0-9][0-9] sec\\.\n")))
            << log;
    }
};

TEST_F(ImageTextures, EmbossTexturesFromOurPictures) {
    CopyAsset("basetex.bmp");
    CopyAsset("bump.bmp");
    LoadEmbossTextures();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // What the textures were made from: the pictures as converted (both are
    // 512 x 512 and need no resampling).
    BitmapImage base, bump;
    ASSERT_EQ(base.Decode("basetex.bmp"), 1);
    ASSERT_EQ(bump.Decode("bump.bmp"), 1);
    ASSERT_EQ(bump.width, kPictureSize);
    ASSERT_EQ(bump.height, kPictureSize);
    const size_t texels = size_t(kPictureSize) * kPictureSize * 3;

    // The state the last upload leaves (read before the queries rebind).
    EXPECT_EQ(gl_test::GetInteger(GL_TEXTURE_BINDING_2D), GLint(TEX_HEIGHT_INV));
    EXPECT_EQ(gl_test::GetInteger(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(TexEnvMode(), GL_DECAL);

    for (unsigned int name : {TEX_BASE, TEX_HEIGHT, TEX_HEIGHT_INV}) {
        EXPECT_TRUE(glIsTexture(name)) << name;
        EXPECT_EQ(Level0(name, GL_TEXTURE_WIDTH), kPictureSize) << name;
        EXPECT_EQ(Level0(name, GL_TEXTURE_HEIGHT), kPictureSize) << name;
        GLint minFilter = 0, wrapT = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(minFilter, GL_LINEAR) << name;
        EXPECT_EQ(wrapT, GL_REPEAT) << name;
    }
    const std::vector<uint8_t> colour = Texels(TEX_BASE);
    const std::vector<uint8_t> height = Texels(TEX_HEIGHT);
    const std::vector<uint8_t> inverse = Texels(TEX_HEIGHT_INV);
    ASSERT_EQ(height.size(), texels);
    ASSERT_EQ(inverse.size(), texels);
    EXPECT_TRUE(colour == std::vector<uint8_t>(base.rgb, base.rgb + texels));
    int wrongSum = 0, wrongHeight = 0;
    for (size_t i = 0; i < texels; ++i) {
        if (height[i] + inverse[i] != 128) ++wrongSum;
        if (height[i] != HeightTexel(bump.rgb[i])) ++wrongHeight;
    }
    EXPECT_EQ(wrongSum, 0) << "texels of 20 and 21 that do not add up to 128";
    EXPECT_EQ(wrongHeight, 0);
    ExpectLogLines();
}

TEST_F(ImageTextures, BumpMapAbsentGivesBothLogLinesAndItsOwnBetween_ErrorPath) {
    CopyAsset("basetex.bmp");
    LoadEmbossTextures();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(Level0(TEX_BASE, GL_TEXTURE_WIDTH), kPictureSize);
    EXPECT_EQ(Level0(TEX_HEIGHT, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(Level0(TEX_HEIGHT_INV, GL_TEXTURE_HEIGHT), 0);
    ExpectLogLines("Cannot use bump.bmp: not found.\n");
}

TEST_F(ImageTextures, BothPicturesAbsentGiveBothLogLinesAndTheirOwnBetween_ErrorPath) {
    LoadEmbossTextures();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(Level0(TEX_BASE, GL_TEXTURE_WIDTH), 0);
    ExpectLogLines("Cannot use basetex.bmp: not found.\nCannot use bump.bmp: not found.\n");
}

// Left half red, right half blue; rows of 3 x width bytes are no multiple of
// 4 for odd widths, so a wrong row alignment shears the halves.
bmp::File Halves(int32_t width, int32_t height) {
    bmp::File file;
    file.info = bmp::InfoHeader(width, height, 24);
    const int32_t stride = bmp::RowStride(width, 24);
    file.pixels.assign(size_t(stride) * height, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &file.pixels[size_t(y) * stride + 3 * x];
            if (x < width / 2) p[2] = 255;  // red
            else p[0] = 255;                // blue
        }
    }
    return file;
}

// LoadTexture through the real loader: the picture resampled to powers of two and uploaded,
// each size in a context of its own that starts with GL's row alignment of 4. The scaler
// reads rows of 3 x width bytes and writes rows of 3 x the new width: for 301 or 3 pixels
// (903, 9 bytes) and for 2 or 1 (6, 3 bytes) neither is a multiple of 4, so an alignment
// left at 4 for the scaler's input, its output or the upload shears the picture or writes
// past the buffer.
struct ResampleCase {
    int32_t width, height, textureWidth, textureHeight;
    friend void PrintTo(const ResampleCase& c, std::ostream* os) {
        *os << c.width << " x " << c.height;
    }
};

class Resampling : public ImageTextures, public ::testing::WithParamInterface<ResampleCase> {};

TEST_P(Resampling, LoadTextureResamplesToPowersOfTwo) {
    const ResampleCase& c = GetParam();
    ASSERT_EQ(gl_test::GetInteger(GL_UNPACK_ALIGNMENT), 4) << "a fresh context";
    ASSERT_EQ(gl_test::GetInteger(GL_PACK_ALIGNMENT), 4) << "a fresh context";
    ASSERT_TRUE(bmp::Write("halves.bmp", Halves(c.width, c.height)));
    const unsigned int name = 100;
    BitmapImage image;
    ASSERT_EQ(image.LoadTexture("halves.bmp", name), 1);
    image_test::ExpectEmpty(image);
    EXPECT_EQ(gl_test::GetInteger(GL_TEXTURE_BINDING_2D), GLint(name));
    EXPECT_EQ(gl_test::GetInteger(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(TexEnvMode(), GL_MODULATE);
    ASSERT_EQ(Level0(name, GL_TEXTURE_WIDTH), c.textureWidth);
    ASSERT_EQ(Level0(name, GL_TEXTURE_HEIGHT), c.textureHeight);
    // Away from the seam, and from the outer columns (the scaler treats the picture as
    // tiling, so enlarging blends them with the opposite edge), every row keeps its pure
    // halves; a picture of one or two columns not scaled across keeps them whole (two
    // columns made from three have none pure).
    const std::vector<uint8_t> texels = Texels(name);
    const int32_t w = c.textureWidth;
    const bool narrow = w <= 2;
    if (narrow && c.width != w) return;
    const int32_t margin = narrow ? 0 : w / 8 + 1;
    const int32_t first = narrow ? 0 : 1, last = narrow ? w : w - 1;
    int wrong = 0;
    for (int32_t y = 0; y < c.textureHeight; ++y) {
        for (int32_t x = first; x < last; ++x) {
            const uint8_t* p = &texels[(size_t(y) * w + x) * 3];
            const bool red = p[0] == 255 && p[1] == 0 && p[2] == 0;
            const bool blue = p[0] == 0 && p[1] == 0 && p[2] == 255;
            if (x < w / 2 - margin && !red) ++wrong;
            if (x >= (w + 1) / 2 + margin && !blue) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "texels off their half";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resampling,
                         ::testing::Values(ResampleCase{300, 200, 256, 256},
                                           ResampleCase{301, 201, 256, 256},
                                           ResampleCase{3, 5, 2, 4}, ResampleCase{100, 40, 128, 32},
                                           ResampleCase{2, 3, 2, 2}, ResampleCase{2, 5, 2, 4},
                                           ResampleCase{1, 3, 1, 2}, ResampleCase{2, 4, 2, 4}),
                         [](const ::testing::TestParamInfo<ResampleCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A field of /proc/self/status in KiB.
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// A large bump map (4096 x 4096, 24 bits: 48 MiB a copy) peaks at little more than what
// its loading leaves behind, the two height textures: the picture is converted in the
// file's buffer and the heights, then their inverses, are made in that same buffer. With
// the file's data, the converted picture and a scratch buffer besides, the peak was more
// than twice as much.
TEST_F(ImageTextures, LargeBumpMapPeaksAtLittleMoreThanItsTextures) {
    constexpr int32_t kSize = 4096;
    bmp::File bump;
    bump.info = bmp::InfoHeader(kSize, kSize, 24);
    bump.pixels.resize(size_t(kSize) * kSize * 3);
    for (size_t i = 0; i < bump.pixels.size(); ++i) bump.pixels[i] = uint8_t(i * 7 / 3);
    ASSERT_TRUE(bmp::Write("bump.bmp", bump));
    bump = bmp::File();  // the test's own copy is not counted
    CopyAsset("basetex.bmp");

    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";  // VmHWM starts again from VmRSS
    }
    const long before = StatusKiB("VmRSS:");
    ASSERT_GT(before, 0);
    LoadEmbossTextures();
    ASSERT_EQ(Level0(TEX_HEIGHT_INV, GL_TEXTURE_WIDTH), kSize);
    const long peak = StatusKiB("VmHWM:") - before, left = StatusKiB("VmRSS:") - before;
    printf("loading a %d x %d bump map: peak %+ld KiB, left %+ld KiB (%.2f times)\n", kSize, kSize,
           peak, left, double(peak) / left);
    ASSERT_GT(left, 2 * kSize * kSize * 3 / 1024) << "the two height textures are resident";
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer holds freed blocks back in its quarantine
    EXPECT_LE(double(peak) / left, 1.6);
#endif
}

// A bump map of 300 x 200 through LoadEmbossTextures: both height textures are 256 x 256,
// made from the bump map as the loader resamples it, whatever the base texture's size.
TEST_F(ImageTextures, BumpMapOf300By200GivesHeightTexturesOf256By256) {
    // A ramp across and bands down, so that the resampled heights vary every way.
    bmp::File bump;
    bump.info = bmp::InfoHeader(300, 200, 24);
    const int32_t stride = bmp::RowStride(300, 24);
    bump.pixels.assign(size_t(stride) * 200, 0);
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            uint8_t* p = &bump.pixels[size_t(y) * stride + 3 * x];
            p[0] = uint8_t(x * 255 / 299);
            p[1] = uint8_t((y / 25) * 36);
            p[2] = uint8_t((x + y) % 256);
        }
    ASSERT_TRUE(bmp::Write("bump.bmp", bump));
    ASSERT_TRUE(bmp::Write("basetex.bmp", Halves(64, 32)));
    LoadEmbossTextures();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(Level0(TEX_BASE, GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(Level0(TEX_BASE, GL_TEXTURE_HEIGHT), 32);
    for (unsigned int name : {TEX_HEIGHT, TEX_HEIGHT_INV}) {
        EXPECT_EQ(Level0(name, GL_TEXTURE_WIDTH), 256) << name;
        EXPECT_EQ(Level0(name, GL_TEXTURE_HEIGHT), 256) << name;
    }
    BitmapImage resampled;  // the loader's own picture of the file
    ASSERT_EQ(resampled.Load("bump.bmp"), 1);
    ASSERT_EQ(resampled.width, 256);
    ASSERT_EQ(resampled.height, 256);
    const std::vector<uint8_t> height = Texels(TEX_HEIGHT);
    const std::vector<uint8_t> inverse = Texels(TEX_HEIGHT_INV);
    const size_t texels = size_t(256) * 256 * 3;
    ASSERT_EQ(height.size(), texels);
    ASSERT_EQ(inverse.size(), texels);
    int wrongHeight = 0, wrongInverse = 0;
    for (size_t i = 0; i < texels; ++i) {
        wrongHeight += height[i] != HeightTexel(resampled.rgb[i]);
        wrongInverse += inverse[i] != InverseHeightTexel(resampled.rgb[i]);
    }
    EXPECT_EQ(wrongHeight, 0);
    EXPECT_EQ(wrongInverse, 0);
    ExpectLogLines();
}

TEST_F(ImageTextures, FailedLoadTextureMakesNoGlCall_ErrorPath) {
    glBindTexture(GL_TEXTURE_2D, 5);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    ASSERT_TRUE(bmp::WriteBytes("broken.bmp", {'B', 'M', 0, 0}));
    BitmapImage image;
    EXPECT_EQ(image.LoadTexture("broken.bmp", 99), 0);
    EXPECT_EQ(image.LoadTexture("no such file.bmp", 99), 0);
    image_test::ExpectEmpty(image);
    EXPECT_EQ(gl_test::GetInteger(GL_TEXTURE_BINDING_2D), 5);
    EXPECT_EQ(gl_test::GetInteger(GL_UNPACK_ALIGNMENT), 8);
    EXPECT_EQ(TexEnvMode(), GL_REPLACE);
    EXPECT_FALSE(glIsTexture(99));
}

// A user's picture takes the place of one texture, through the same reader, resampling and
// preparation as the start-up pictures: a 24-bit 100 x 40 base becomes 128 x 32 with its
// colour (GL_MODULATE), an 8-bit height map the two half-intensity textures; a file that is no
// picture leaves every texture as it was and says why.
TEST_F(ImageTextures, AUsersPictureReplacesOneTextureAndARefusedOneNone) {
    CopyAsset("basetex.bmp");
    CopyAsset("bump.bmp");
    LoadEmbossTextures();
    const std::vector<uint8_t> height = Texels(TEX_HEIGHT), inverse = Texels(TEX_HEIGHT_INV);

    bmp::File base;
    base.info = bmp::InfoHeader(100, 40, 24);
    base.pixels.resize(size_t(bmp::RowStride(100, 24)) * 40);
    for (size_t i = 0; i < base.pixels.size(); i += 3) {
        base.pixels[i] = 10;  // blue, green, red
        base.pixels[i + 1] = 200;
        base.pixels[i + 2] = 30;
    }
    ASSERT_TRUE(bmp::Write("green.bmp", base));
    KeptPicture kept;
    std::string reason;
    ASSERT_TRUE(LoadEmbossPicture("green.bmp", PICTURE_BASE_TEXTURE, &kept, &reason)) << reason;
    EXPECT_EQ(kept.Width(), 128);
    EXPECT_EQ(kept.Height(), 32);
    EXPECT_EQ(Level0(TEX_BASE, GL_TEXTURE_WIDTH), 128);
    EXPECT_EQ(Level0(TEX_BASE, GL_TEXTURE_HEIGHT), 32);
    const std::vector<uint8_t> green = Texels(TEX_BASE);
    EXPECT_EQ(green[0], 30);
    EXPECT_EQ(green[1], 200);
    EXPECT_EQ(green[2], 10);
    EXPECT_EQ(TexEnvMode(), GL_MODULATE);
    EXPECT_EQ(Texels(TEX_HEIGHT), height) << "the height map stays";

    bmp::File map;
    map.info = bmp::InfoHeader(4, 4, 8);
    map.palette = bmp::GreyPalette(256);
    map.pixels.assign(size_t(bmp::RowStride(4, 8)) * 4, 255);
    ASSERT_TRUE(bmp::Write("white.bmp", map));
    ASSERT_TRUE(LoadEmbossPicture("white.bmp", PICTURE_HEIGHT_MAP, &kept, &reason)) << reason;
    EXPECT_EQ(Texels(TEX_HEIGHT), std::vector<uint8_t>(4 * 4 * 3, 128));
    EXPECT_EQ(Texels(TEX_HEIGHT_INV), std::vector<uint8_t>(4 * 4 * 3, 0));
    EXPECT_EQ(Texels(TEX_BASE), green) << "the base stays";

    ASSERT_TRUE(bmp::WriteBytes("text.bmp", {'h', 'i', '\n'}));
    for (EmbossPicture which : {PICTURE_HEIGHT_MAP, PICTURE_BASE_TEXTURE}) {
        reason.clear();
        EXPECT_FALSE(LoadEmbossPicture("text.bmp", which, &kept, &reason));
        EXPECT_EQ(reason, "not a BMP, PNG or JPEG file");
        EXPECT_FALSE(LoadEmbossPicture("missing.bmp", which, &kept, &reason));
    }
    EXPECT_EQ(Texels(TEX_HEIGHT), std::vector<uint8_t>(4 * 4 * 3, 128));
    EXPECT_EQ(Texels(TEX_BASE), green);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The log names each refusal as it names a start-up picture that cannot be used.
    const std::string log = LogText();
    EXPECT_NE(log.find("Cannot use text.bmp: not a BMP, PNG or JPEG file.\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Cannot use missing.bmp: "), std::string::npos) << log;
}

}  // namespace
