// Loading and uploading the particle picture. The image stays allocated for the whole run.
#include "particle_texture.h"

#include "image/bmp_decoder.h"

const GLuint particleTexture = 0;

namespace {

RgbImage *particleImage = nullptr;  // kept for the whole run, like the texture made from it

}  // namespace

bool loadParticleTexture(char *error, size_t errorSize)
{
    freeRgbImage(particleImage);  // only a second call, as tests make, finds one
    particleImage = loadBmpFile(TEXTURE_FILE, error, errorSize);
    if (particleImage == nullptr) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, particleTexture);
    // Rows are packed with no padding, so any width uploads row for row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, particleImage->width, particleImage->height, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, particleImage->pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}
