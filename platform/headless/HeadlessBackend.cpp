// headless back end
