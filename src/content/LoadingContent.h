#pragma once

class Loading;

namespace velmora {
class App;
class Engine;
}  // namespace velmora

// The loading scene "LoadingScene" that carries every change of screen: its caption, the
// spinning object with its dotted text and the background that fades in.
void registerLoadingContent(velmora::App& app);

// The caption texture "LoadintText" with the `Loading` component that sizes it and loads
// the scene named by `Loading::levelName`; the launch scene shows the same caption.
Loading& buildLoadingCaption(velmora::Engine& engine);
