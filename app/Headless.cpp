namespace gunworks {}
