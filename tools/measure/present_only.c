/* The window figures' baseline (page.py): a window of the game's size that only fills and
   presents itself on each mouse move, with the renderer the game asks SDL for. */
#include <SDL.h>
#include <stdlib.h>

static void Show(SDL_Renderer* renderer, Uint8 shade) {
    SDL_SetRenderDrawColor(renderer, 15, 20, (Uint8)(32 + shade), 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

int main(int argc, char** argv) {
    int width = argc > 2 ? atoi(argv[1]) : 540, height = argc > 2 ? atoi(argv[2]) : 960;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("present-only", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == NULL) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == NULL) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == NULL) return 1;
    Uint8 shade = 0;
    Show(renderer, shade);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_MOUSEMOTION) {
            shade ^= 0x20;
            Show(renderer, shade);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
