// Placeholder translation unit until the SDL front end lands.
namespace engine::sdl {}
