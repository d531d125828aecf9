/* The web build's stand-ins for SDL's software blitters (video/SDL_blit*.c, SDL_RLEaccel.c).
 * The game draws only through WebGL and never blits, scales or converts an SDL surface, but the
 * blitters stay reachable from the Emscripten video driver's framebuffer and cursor entries: left
 * in, they are a tenth of the page's code. Here a surface blit fails with an error, as SDL's own
 * blit does for a pair of formats it has no blitter for, and RLE encoding is never used. */
#include "SDL_internal.h"
#include "video/SDL_blit.h"
#include "video/SDL_RLEaccel_c.h"

int SDL_CalculateBlit(SDL_Surface *surface)
{
    (void)surface;
    return SDL_SetError("surface blits are not part of this build");
}

int SDL_RLESurface(SDL_Surface *surface)
{
    (void)surface;
    return -1;
}

void SDL_UnRLESurface(SDL_Surface *surface, int recode)
{
    (void)surface;
    (void)recode;
}
