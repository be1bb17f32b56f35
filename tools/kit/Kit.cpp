// writers of the data kit
