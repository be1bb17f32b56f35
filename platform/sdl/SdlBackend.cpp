// SDL back end
